#pragma once

class ResultViewController;

// How a result tool reaches the screen that owns the picture, its scroll view and its bar.
class QSSubToolbarDelegate {
public:
    virtual ~QSSubToolbarDelegate() = default;
    virtual ResultViewController* getMasterViewController() = 0;
};
