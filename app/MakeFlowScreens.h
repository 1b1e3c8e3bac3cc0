#pragma once

// Connects the screens of the make flow that live in different layers: the make-flow
// container gets the real mask editor, the result menu its share screen. Called once at
// start-up, before any flow opens.
class MakeFlowScreens {
public:
    static void install();
};
