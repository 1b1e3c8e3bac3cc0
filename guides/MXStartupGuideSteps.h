#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

namespace platform {
class View;
}
class MXStartupGuide;
class MXTouchToCloseView;
class QSLabel;

// What each first-use guide step shows on its base view: dark text boxes with pointers towards
// the control the step is about, the welcome panel with OK and SKIP, and for the painting steps
// the drawing demonstration. A box that would be wider than the screen less its margins wraps
// its text to that width and grows in height instead, and every piece stays on the screen.
class MXStartupGuideSteps {
public:
    static constexpr double kBoxMargin = 12.0;

    static void fill(int step, MXTouchToCloseView* base, MXStartupGuide& guide);

    // A centred white label of the numbered text, sized to it (a "plain label").
    static QSLabel* makeGuideBox(int textId);
    // The same as a dark box with a margin of 12 points round the text.
    static QSLabel* makeTextBox(int textId);
    // The side margin of the screen: 30 points on a tablet, 12 on a phone.
    static double sideMargin();

private:
    static void fillWelcome(MXTouchToCloseView* base, MXStartupGuide& guide);
    static void fillDoneHint(MXTouchToCloseView* base);
    static void fillBoxWithPointer(int step, MXTouchToCloseView* base);
    static void fillDemonstration(int step, MXTouchToCloseView* base, MXStartupGuide& guide);
    static void fillResult(MXTouchToCloseView* base, MXStartupGuide& guide);
    static QSLabel* makeFittedBox(int textId, double screenWidth);
    static void addPointer(platform::View* holder, const QRectF& frame, bool pointsUp);
    static void pop(platform::View* base, platform::View* piece, double delay);
    static void keepOnScreen(platform::View* base, platform::View* piece);
};
