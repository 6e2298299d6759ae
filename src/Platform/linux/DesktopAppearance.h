#pragma once

#include <QObject>

#include <QDBusMessage>

namespace bramlo {

// The desktop's appearance settings from the desktop portal: the dark or light
// preference and whether animations should be reduced. Until the portal answers,
// and on desktops without one, there is no preference and motion is not reduced.
class DesktopAppearance : public QObject {
    Q_OBJECT
public:
    enum class ColorScheme { noPreference, dark, light };

    explicit DesktopAppearance(QObject* parent = nullptr);

    ColorScheme colorScheme() const { return colorScheme_; }
    bool prefersDark() const { return colorScheme_ == ColorScheme::dark; }
    bool reduceMotion() const { return reduceMotion_; }
    // The portal has answered (or has been found missing).
    bool isSettled() const { return settled_; }

signals:
    void colorSchemeChanged(bramlo::DesktopAppearance::ColorScheme scheme);
    void reduceMotionChanged(bool reduceMotion);
    void settled();

private slots:
    void onSettingChanged(const QDBusMessage& signal);

private:
    void apply(const QString& nameSpace, const QString& key, const QVariant& value);

    ColorScheme colorScheme_ = ColorScheme::noPreference;
    bool reduceMotion_ = false;
    bool settled_ = false;
};

} // namespace bramlo
