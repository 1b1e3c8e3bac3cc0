#pragma once

#include <QColor>
#include <QString>

namespace platform {
class PrintOrderComponent;
class PrintScreen;
class View;
}  // namespace platform

// The program's look laid over the print component's screens and pop-ups as they appear.
class PrintStyler {
public:
    static const QColor kMenuPurple;
    static const QColor kMenuOrange;
    static const QColor kMenuRed;
    static const QColor kCarouselGrey;
    static constexpr double kBackButtonWidth = 31;
    static constexpr double kBackButtonHeight = 27;

    static void styleComponent(platform::PrintOrderComponent& component);
    // Only when the named kind is the component's top screen; false when nothing changed.
    static bool restyleScreen(platform::PrintOrderComponent& component, const QString& kind);
    static bool restylePopUp(platform::View* popUp);
    static bool isStyledKind(const QString& kind);

private:
    static void giveBackButton(platform::PrintOrderComponent& component, platform::PrintScreen& screen,
                               const QString& buttonName);
    static void styleProductSelection(platform::PrintScreen& screen);
};
