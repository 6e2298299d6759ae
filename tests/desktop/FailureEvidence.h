#pragma once

// Pictures a test takes as it goes (the screen where it clicks, what it saw
// while it waited), kept in memory and written out only when the test fails,
// with their files named in its output: a failure found on a busy machine
// shows its cause without a second run. DesktopTestMain installs the writer.
// Needs only Qt GUI: every desktop test program has it.

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace bramlo::testing {

inline std::vector<std::pair<QString, QImage>>& failureEvidence() {
    static std::vector<std::pair<QString, QImage>> pictures;
    return pictures;
}

// Keeps `image` (what it shows, in a few words) for the current test's failure report.
inline void keepForFailure(const QString& what, const QImage& image) {
    if (!image.isNull()) failureEvidence().emplace_back(what, image);
}

class FailureEvidenceWriter : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { failureEvidence().clear(); }

    void OnTestEnd(const ::testing::TestInfo& test) override {
        std::vector<std::pair<QString, QImage>> pictures = std::exchange(failureEvidence(), {});
        if (!test.result()->Failed() || pictures.empty()) return;
        const QDir folder(QDir::temp().filePath(QStringLiteral("bramlo-failed-tests")));
        folder.mkpath(QStringLiteral("."));
        // Parameterised tests have slashes in their names.
        QString name = QString::fromLatin1(test.test_suite_name()) + '.' + QString::fromLatin1(test.name());
        name.replace('/', '_');
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const QString file = folder.filePath(QStringLiteral("%1-%2.png").arg(name).arg(i + 1));
            const bool saved = pictures[i].second.save(file);
            std::printf("%s: %s\n", qPrintable(pictures[i].first),
                        saved ? qPrintable(file) : "(the picture could not be saved)");
        }
        std::fflush(stdout);
    }
};

} // namespace bramlo::testing
