#pragma once

namespace eng {

/// Installs the user-interface module (and the input and render modules it builds on): the widget types Canvas,
/// RectTransform, Image, Text and Button, click dispatch in the input phase, drawing before each frame is
/// collected, and the reset. Calling it again does nothing.
void InstallUiModule();

/// The same as InstallUiModule.
inline void InstallUIModule() {
    InstallUiModule();
}

} // namespace eng
