#pragma once

namespace qem {

/// The fade of a panel: a factor from 0 (gone) to 1 (fully shown) that multiplies the panel's opacity. A fade
/// moves the factor at a steady 1 per fade time, so a fade from hidden to shown takes exactly the given time,
/// and one that turns back half-way takes half of it. A fade never changes what the page looks like.
class NaviFade
{
public:
    /// Shows the panel: at once, or fading in over `milliseconds`.
    void show(bool fade, unsigned milliseconds);
    /// Hides the panel: at once, or fading out over `milliseconds`.
    void hide(bool fade, unsigned milliseconds);
    /// Lets `milliseconds` of time pass.
    void advance(double milliseconds);

    /// Whether the panel was last shown rather than hidden.
    bool shown() const { return mShown; }
    /// Whether anything of the panel is on screen (shown, or still fading out).
    bool onScreen() const { return mShown || mFactor > 0.0; }
    bool fading() const { return mFactor != (mShown ? 1.0 : 0.0); }
    double factor() const { return mFactor; }

private:
    void start(bool shown, bool fade, unsigned milliseconds);

    bool mShown = false;
    double mFactor = 0.0;
    // The running fade: the factor it started from, the time it has run and the time of a whole fade.
    double mFrom = 0.0;
    double mElapsed = 0.0;
    double mDuration = 0.0;
};

} // namespace qem
