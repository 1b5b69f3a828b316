#pragma once

// What a model conversion needs of the main window: the chart surface and the terminal window.
class HoteConversion {
public:
    virtual ~HoteConversion() = default;
    // The chart surface hidden (false), then shown and repainted (true).
    virtual void RedessinGraphe(bool visible) = 0;
    // Size of the chart surface in pixels, where the zoom looks for its anchor and centres it.
    virtual int LargeurSurface() const = 0;
    virtual int HauteurSurface() const = 0;
    // After the chart has been zoomed and centred on the anchor: the scroll bars and the box
    // font follow the chart, the anchor becomes the current screen and is shown. The terminal
    // window is not written back: it may still show the previous model's screen.
    virtual void ApresZoom(int ancre) = 0;
    // Shows the current screen, as converted, on the terminal window.
    virtual void RafraichissementFinal() = 0;
};
