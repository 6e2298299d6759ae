/*
 * Builds the About page as a centred column held between two equal stretches. The column holds an
 * optional buddy drawing that takes no input, then the name, the version line and the description.
 * The static helpers versionText and pose supply the version line and the buddy's pose.
 */
#include "BramloApp/settings/AboutTab.h"

#include "BramloApp/settings/SettingsStyle.h"
#include "BramloApp/settings/SettingsTexts.h"
#include "BuddyRender/BuddyCanvas.h"
#include "Online/AppVersion.h"

#include <QVBoxLayout>

namespace bramlo {

AboutTab::AboutTab(SharedBuddyCharacter character, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(14);
    layout->addStretch(1);
    // With a null character the picture is left out and only the text column shows.
    if (character) {
        auto* canvas = new BuddyCanvas(character, pose(*character), BuddyStage::portrait(), true);
        canvas->setObjectName(QStringLiteral("BramloAboutBuddy"));
        canvas->setFixedSize(120, 148);
        // A picture of the buddy says nothing the name below doesn't.
        canvas->setAccessibleName({});
        // The canvas lets mouse events through to the page beneath it.
        canvas->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(canvas, 0, Qt::AlignHCenter);
    }
    auto* name = new SettingsLabel(QString::fromUtf8(SettingsTexts::aboutName), 22, QFont::Bold);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    auto* version = new SettingsLabel(versionText(), SettingsStyle::body, QFont::Normal, TextTone::secondary);
    version->setObjectName(QStringLiteral("BramloAboutVersion"));
    layout->addWidget(version, 0, Qt::AlignHCenter);
    auto* description = new SettingsLabel(QString::fromUtf8(SettingsTexts::aboutDescription), SettingsStyle::callout,
                                          QFont::Normal, TextTone::secondary);
    description->setAlignment(Qt::AlignHCenter);
    layout->addWidget(description, 0, Qt::AlignHCenter);
    // This stretch matches the one added first, which centres the column vertically.
    layout->addStretch(1);
}

QString AboutTab::versionText() {
    const std::string current = AppVersion::current();
    // AppVersion says "0" for a build without a version; this page shows "1.0" then.
    const std::string shown = current == "0" ? SettingsTexts::aboutFallbackVersion : current;
    return QString::fromUtf8(SettingsTexts::versionPrefix) + QString::fromStdString(shown);
}

BuddyPose AboutTab::pose(const BuddyCharacter& character) {
    const PoseContext context{Personality::playful, BuddyStage::portrait(), false, 1};
    // The pose is asked for the wave state at 0.2 on a portrait stage, and the wave angle is then
    // overwritten whatever targetPose chose.
    BuddyPose pose = character.targetPose(BuddyState::wave, 0.2, context);
    pose.waveAngle = 12;
    return pose;
}

} // namespace bramlo
