#pragma once

// Which confirmation the notice pop-up asks for; fixes its title and explanation.
enum RetakePopupType {
    RetakePopupTypeNotice = 0,        // leaving the result screen
    RetakePopupTypeRetakePhoto = 1,   // throwing the shots away
    RetakePopupTypeGoToHome = 2,      // leaving the result menu for home
    RetakePopupTypeNoticeDrawing = 3  // leaving the mask editor
};
