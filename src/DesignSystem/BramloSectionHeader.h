#pragma once

// The bold title over a group of rows, with an optional count beside it in
// the secondary colour. Read as one heading ("Today, 3").

#include <QWidget>

#include <optional>

namespace bramlo {

class BramloSectionHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int titlePixelSize = 13;
    static constexpr int countPixelSize = 11;
    static constexpr int spacing = 6;

    explicit BramloSectionHeader(const QString& title, std::optional<long long> count = std::nullopt,
                                 QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    std::optional<long long> count() const { return count_; }
    void setCount(std::optional<long long> count);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString countText() const;
    void updateAccessibleName();

    QString title_;
    std::optional<long long> count_;
};

} // namespace bramlo
