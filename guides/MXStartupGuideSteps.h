#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

namespace platform {
class Label;
class View;
}
class MXStartupGuide;
class MXTouchToCloseView;

// What each first-use guide step shows on its base view: dark text boxes with pointers towards
// the control the step is about, the welcome panel with OK and SKIP, and for the painting steps
// the drawing demonstration.
class MXStartupGuideSteps {
public:
    static constexpr double kBoxMargin = 12.0;

    static void fill(int step, MXTouchToCloseView* base, MXStartupGuide& guide);

    // A centred white label of the numbered text, sized to it (a "plain label").
    static platform::Label* makeGuideBox(int textId);
    // The same as a dark box with a margin of 12 points round the text.
    static platform::Label* makeTextBox(int textId);
    // The text's size in the font, enlarged by a fifth and cut to whole points.
    static QSizeF sizeOfString(const QString& text, const QString& fontName, double pointSize);

private:
    static void fillWelcome(MXTouchToCloseView* base, MXStartupGuide& guide);
    static void fillDoneHint(MXTouchToCloseView* base);
    static void fillBoxWithPointer(int step, MXTouchToCloseView* base);
    static void fillDemonstration(int step, MXTouchToCloseView* base, MXStartupGuide& guide);
    static void fillResult(MXTouchToCloseView* base, MXStartupGuide& guide);
    static void addPointer(platform::View* holder, const QRectF& frame, bool pointsUp);
    static void pop(platform::View* base, platform::View* piece, double delay);
};
