#pragma once

#include <QString>

#include "ui/QSButton.h"

// A thumbnail or check mark of the drafts browser: a button that knows the draft folder it
// stands for.
class MXDraftButton : public QSButton {
    Q_OBJECT

public:
    explicit MXDraftButton(const QRectF& frame = QRectF()) : QSButton(frame) {}

    QString dirPath() const { return _dirPath; }
    void setDirPath(const QString& path) { _dirPath = path; }

private:
    QString _dirPath;
};
