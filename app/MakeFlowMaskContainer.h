#pragma once

#include <QObject>

#include "editor/MaskViewContainer.h"

class MaskViewController;

// The make flow as the mask editor reports to it. The editor slides the shot picker back in
// itself, through the flow's containers, when Back is confirmed; a composed picture opens the
// result screen, pushed from the top over the flow with its menu on the side panel.
class MakeFlowMaskContainer : public QObject, public MaskViewContainer {
    Q_OBJECT

public:
    // A mask editor already reporting to a container of its own, which it owns.
    static MaskViewController* makeMaskEditor();

    // Installs itself as the editor's container, owned by the editor.
    explicit MakeFlowMaskContainer(MaskViewController* editor);

    void maskViewBackConfirmed(const QStringList& shotIds) override;
    void maskViewComposed(const platform::Image& preview) override;

private:
    MaskViewController* editor_;
};
