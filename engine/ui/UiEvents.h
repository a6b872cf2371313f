#pragma once

namespace engine {

class UiCheckBox;

// A component on a button's object that acts when the button is clicked. The toolkit calls it on
// the main loop, after the press was released inside the button.
class UiClickHandler {
public:
    virtual ~UiClickHandler() = default;
    virtual void onClick() = 0;
};

// A component on a check box's object that hears every change of the box's state, including the
// unchecking of a box whose group partner was checked.
class UiCheckHandler {
public:
    virtual ~UiCheckHandler() = default;
    virtual void onCheckChanged(UiCheckBox& box, bool checked) = 0;
};

} // namespace engine
