#pragma once

class QSButton;

// What the application's buttons tell their owner about their animations. Every operation is
// optional: the defaults do nothing.
class QSButtonDelegate {
public:
    virtual ~QSButtonDelegate() = default;
    virtual void buttonAnimationDidDone(QSButton* /*button*/) {}
    virtual void buttonAnimationWillStart(QSButton* /*button*/) {}
    virtual void buttonAnimationDismissFinish() {}
};
