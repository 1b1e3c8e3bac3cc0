#pragma once

#include <QString>
#include <memory>

#include "platform/Image.h"

// One entry of the drafts list: its running index, preview picture, folder and label.
// Entries are shared between the listing thread and the browser, so they are handed out
// by shared pointer and never copied.
class DraftWrapper {
public:
    DraftWrapper(int tag, platform::Image preview, QString dirPath, QString name);
    ~DraftWrapper();
    DraftWrapper(const DraftWrapper&) = delete;
    DraftWrapper& operator=(const DraftWrapper&) = delete;

    static std::shared_ptr<DraftWrapper> draftWithTag(int tag, const platform::Image& preview, const QString& dirPath,
                                                      const QString& name);

    int tag() const { return _tag; }
    const platform::Image& preview() const { return _pImgPreview; }
    const QString& path() const { return _pDirPath; }
    const QString& name() const { return _pCreateName; }

private:
    int _tag;
    platform::Image _pImgPreview;
    QString _pDirPath;
    QString _pCreateName;
};
