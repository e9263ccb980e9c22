// The window: button layout, drawing with cairo, the mouse and the keys, and starting the game.
#include "launcher/app/CLauncherDlg.h"

#include "launcher/app/BackgroundPicture.h"
#include "launcher/base/LauncherLog.h"
#include "launcher/patch/PatchNames.h"

#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;

namespace launcher {

namespace {

constexpr const char* kFont = "Segoe UI";

// Colours are packed as 0xAARRGGBB, while cairo wants each channel from 0 to 1. For 0x78E8B64C,
// alpha is 120 / 255, about 0.47, and red is 232 / 255, about 0.91.
void SetColour(cairo_t* cr, std::uint32_t argb)
{
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                          (argb >> 24) / 255.0);
}

void AddStop(cairo_pattern_t* p, double offset, std::uint32_t argb)
{
    cairo_pattern_add_color_stop_rgba(p, offset, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                                      (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// Fills the current path with a linear gradient from (x0, y0) to (x1, y1).
void FillGradient(cairo_t* cr, double x0, double y0, double x1, double y1, std::uint32_t from, std::uint32_t to)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    AddStop(p, 0, from);
    AddStop(p, 1, to);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this gives up only the one from the create call.
    cairo_pattern_destroy(p);
}

void SetFont(cairo_t* cr, double size, bool bold)
{
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Draws text with its top-left corner at (x, y); returns its advance width.
double DrawTextAt(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold, std::uint32_t colour)
{
    SetFont(cr, size, bold);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    SetColour(cr, colour);
    // cairo places text by its baseline, so the ascent is added to turn the top edge into one.
    cairo_move_to(cr, x, y + fe.ascent);
    cairo_show_text(cr, text.c_str());
    return te.x_advance;
}

void DrawCenteredText(cairo_t* cr, const std::string& text, const LauncherRect& r, double size, bool bold,
                      std::uint32_t colour)
{
    SetFont(cr, size, bold);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    const double x = r.left + (r.right - r.left - te.x_advance) / 2;
    // Centres the font's line height rather than the ink of the letters, so labels of one size
    // share a baseline. A box from 452 to 520 with ascent 20 and descent 6 gives 452 + 21 + 20 =
    // 493.
    const double y = r.top + (r.bottom - r.top - (fe.ascent + fe.descent)) / 2 + fe.ascent;
    SetColour(cr, colour);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Draws only the four corners, clockwise from the top left; cairo_arc joins each to the previous
// one with a straight line. The radius must not exceed half the width or height, or the corners
// overlap.
void AddRoundRectPath(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    cairo_new_path(cr);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 1.5 * M_PI);
    cairo_arc(cr, x + w - radius, y + radius, radius, 1.5 * M_PI, 2 * M_PI);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, 0.5 * M_PI);
    cairo_arc(cr, x + radius, y + h - radius, radius, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
}

// Widens the rectangle by grow on every side, so a grow of 12 adds 24 to both width and height.
void AddRoundRectPath(cairo_t* cr, const LauncherRect& r, double grow, double radius)
{
    AddRoundRectPath(cr, r.left - grow, r.top - grow, r.right - r.left + 2 * grow, r.bottom - r.top + 2 * grow, radius);
}

} // namespace

// Positions are tied to the window's edges, so this must run again when the size changes. At 960
// by 560 the start button covers 680 to 928 across and 452 to 520 down. The ids select the action
// in OnButtonAction and the style in DrawButton.
void CLauncherDlg::LayoutButtons(int w, int h)
{
    m_buttons = {
        {{w - 280, h - 108, w - 32, h - 40}, "OYUNA BAŞLA", 1},
        {{32, h - 50, 144, h - 20}, "Ayarlar", 2},
        {{154, h - 50, 266, h - 20}, "Web Sitesi", 3},
        {{276, h - 50, 388, h - 20}, "Discord", 4},
        {{w - 92, 10, w - 56, 38}, "\u2013", 5},
        {{w - 50, 10, w - 14, 38}, "\u2715", 6},
    };
}

int CLauncherDlg::HitTestButton(int x, int y) const
{
    for (const auto& b : m_buttons)
        if (b.bounds.Contains(x, y))
            return b.id;
    // 0 means no button, which is why ids start at 1.
    return 0;
}

// The order of the names is the order of preference. If none loads, m_pBackground is left as it
// was, and PaintWindow draws its gradient while that is null.
void CLauncherDlg::LoadBackground()
{
    for (const char* name : {"background.png", "background.jpg", "background.jpeg", "background.bmp"}) {
        if (cairo_surface_t* surface = LoadBackgroundPicture(m_strFolder / "launcher" / name)) {
            m_pBackground = surface;
            return;
        }
    }
}

void CLauncherDlg::PaintWindow(cairo_t* cr, int W, int H) const
{
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    // Background: the picture covering the whole area, cut equally on both sides, or the gradient.
    if (m_pBackground) {
        const int iw = cairo_image_surface_get_width(m_pBackground);
        const int ih = cairo_image_surface_get_height(m_pBackground);
        // The larger ratio makes the picture cover both directions. A 1920 by 1080 picture in 960
        // by 560 has ratios 0.5 and 0.519; with 0.519 it is about 996 wide and starts at about
        // -18.
        const double s = std::max(static_cast<double>(W) / iw, static_cast<double>(H) / ih);
        // Saved so that the shift and scale below do not apply to the rest of the window.
        cairo_save(cr);
        // The shift comes before the scale, so it is measured in window pixels rather than picture
        // pixels.
        cairo_translate(cr, (W - s * iw) / 2, (H - s * ih) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, m_pBackground, 0, 0);
        // The filter belongs to the source pattern, so it can be set only once the picture is the
        // source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_restore(cr);
    } else {
        cairo_rectangle(cr, 0, 0, W, H);
        FillGradient(cr, 0, 0, 0, H, 0xFF1E100A, 0xFF060506);
    }
    // Bottom band.
    cairo_rectangle(cr, 0, H - 150, W, 150);
    FillGradient(cr, 0, H - 151, 0, H + 1, 0x00000000, 0xEB040304);

    DrawTextAt(cr, m_strStatus, 30, H - 114, 15, true, m_nState == Failed ? 0xFFFF8C78 : 0xFFF0E4C4);

    // Progress track and fill.
    const int trackWidth = W - 344;
    // At a width of 960 the track is 616 wide and ends at 648, which leaves 32 pixels before the
    // start button.
    AddRoundRectPath(cr, 32, H - 84, trackWidth, 8, 4);
    SetColour(cr, 0xAA28221E);
    cairo_fill(cr);
    // -1 means that only the empty track is shown. Ready fills it whatever m_nProgress holds, so
    // an error text set with progress -1 does not empty the bar.
    int percent = -1;
    if (m_nState == Ready)
        percent = 100;
    else if (m_nState == Updating && m_nProgress >= 1)
        percent = m_nProgress;
    if (percent >= 0) {
        // Two round ends of radius 4 need at least 8 pixels: 1 percent of 616 is 6 and is raised
        // to 8, while 50 percent gives 308.
        const int width = std::max(8, percent * trackWidth / 100);
        AddRoundRectPath(cr, 32, H - 84, width, 8, 4);
        FillGradient(cr, 31, 0, width + 33, 0, 0xFF966018, 0xFFFFE496);
    }

    // Server line and its state dot.
    const char* word = m_nState == Connecting ? "bağlanılıyor" : m_nState == Failed ? "kapalı" : "çevrimiçi";
    // The version is left out while it is 0, when no local version is known.
    const std::string line = m_nLocalVersion > 0 ? fmt::format("Sürüm {}   •   Sunucu: {}", m_nLocalVersion, word)
                                                 : fmt::format("Sunucu: {}", word);
    const double lineWidth = DrawTextAt(cr, line, 30, H - 72, 12, false, 0xFFA89C86);
    SetFont(cr, 12, false);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double middle = H - 72 + fe.height / 2;
    // Showing text leaves a current point behind; without a new path the arc would start with a
    // line from there.
    cairo_new_path(cr);
    // The dot follows the text, whose width varies with version and state: a gap of 2 plus the
    // radius of 4 puts its centre 6 past the end.
    cairo_arc(cr, 30 + lineWidth + 2 + 4, middle - 4 + 4, 4, 0, 2 * M_PI);
    SetColour(cr, m_nState == Connecting ? 0xFFE6B43C : m_nState == Failed ? 0xFFDC463C : 0xFF5AC86E);
    cairo_fill(cr);

    for (const auto& b : m_buttons)
        DrawButton(cr, b);

    // Window frame.
    cairo_rectangle(cr, 0.5, 0.5, W - 1, H - 1);
    SetColour(cr, 0x78E8B64C);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The style depends on the id: 1 is the large start button, 2 to 4 are the bordered ones, and the
// rest have a background only under the pointer.
void CLauncherDlg::DrawButton(cairo_t* cr, const LauncherButton& b) const
{
    const bool hovered = m_nHoverId == b.id;
    // A held button looks pressed only while the pointer is on it, matching OnLButtonUp, which
    // ignores a release elsewhere.
    const bool pressed = hovered && m_nPressedId == b.id;
    const LauncherRect& r = b.bounds;
    if (b.id == 1) {
        // The label follows OnOK, which reconnects in the Failed state.
        const std::string text = m_nState == Failed ? "TEKRAR DENE" : b.text;
        if (m_nState == Ready || m_nState == Failed) {
            // A glow made of three shapes, largest first, that grow by 12, 8 and 4 pixels. Their
            // alphas are 13, 20 and 40 when hovered and 6, 10 and 20 otherwise, and the overlap
            // makes it strongest next to the button.
            for (int n = 3; n >= 1; --n) {
                AddRoundRectPath(cr, r, 4 * n, 10 + 4 * n);
                SetColour(cr, static_cast<std::uint32_t>((hovered ? 40 : 20) / n) << 24 | 0x00FFAA3C);
                cairo_fill(cr);
            }
            AddRoundRectPath(cr, r, 0, 10);
            const std::uint32_t from = pressed ? 0xFF966018 : hovered ? 0xFFFFEEB0 : 0xFFFFE496;
            const std::uint32_t to = pressed || hovered ? 0xFFE8B64C : 0xFF966018;
            // FillGradient is not used here because its cairo_fill clears the path, which the
            // outline below still needs.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, r.top - 1, 0, r.bottom + 1);
            AddStop(p, 0, from);
            AddStop(p, 1, to);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            SetColour(cr, 0xFFFFF4C8);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            DrawCenteredText(cr, text, r, 22, true, 0xFF2C1806);
        } else {
            AddRoundRectPath(cr, r, 0, 10);
            SetColour(cr, 0xD23A3632);
            cairo_fill_preserve(cr);
            SetColour(cr, 0x788C826E);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            DrawCenteredText(cr, text, r, 22, true, 0xFF8C8478);
        }
    } else if (b.id <= 4) {
        AddRoundRectPath(cr, r, 0, 6);
        SetColour(cr, hovered ? 0xD24A361E : 0xA014100E);
        cairo_fill_preserve(cr);
        SetColour(cr, hovered ? 0xFFE8B64C : 0x96E8B64C);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        DrawCenteredText(cr, b.text, r, 13, true, hovered ? 0xFFFFE496 : 0xFFF0E4C4);
    } else {
        if (hovered) {
            AddRoundRectPath(cr, r, 0, 6);
            SetColour(cr, b.id == 6 ? 0xE6C42B1C : 0x46FFFFFF);
            cairo_fill(cr);
        }
        DrawCenteredText(cr, b.text, r, 15, false, 0xFFF5F0E6);
    }
}

void CLauncherDlg::OnMouseMove(int x, int y)
{
    const int id = HitTestButton(x, y);
    // A repaint is requested only when the pointer changes button, not on every movement.
    if (id != m_nHoverId) {
        m_nHoverId = id;
        m_host.Invalidate();
    }
}

void CLauncherDlg::OnMouseLeave()
{
    if (m_nHoverId != 0) {
        m_nHoverId = 0;
        m_host.Invalidate();
    }
}

bool CLauncherDlg::OnLButtonDown(int x, int y)
{
    const int id = HitTestButton(x, y);
    if (id == 0)
        return true;
    m_nPressedId = id;
    m_host.Invalidate();
    return false;
}

// A click counts only when press and release fall on the same button, so sliding off cancels it.
// The pressed id is cleared before the action runs, so no button stays marked as held.
void CLauncherDlg::OnLButtonUp(int x, int y)
{
    const int pressed = m_nPressedId;
    m_nPressedId = 0;
    m_host.Invalidate();
    if (pressed != 0 && HitTestButton(x, y) == pressed)
        OnButtonAction(pressed);
}

LauncherCursor CLauncherDlg::OnSetCursor(int x, int y) const
{
    const int id = HitTestButton(x, y);
    // The start button gets the hand only in the two states in which OnOK reacts.
    if (id == 0 || (id == 1 && m_nState != Ready && m_nState != Failed))
        return LauncherCursor::Arrow;
    return LauncherCursor::Hand;
}

void CLauncherDlg::OnButtonAction(int id)
{
    switch (id) {
    case 1:
        OnOK();
        break;
    case 2:
        if (!m_host.StartProgram(m_strFolder / "Option", {}, m_strFolder))
            SetStatus("Option.exe bulunamadı.", -1);
        break;
    case 3:
    case 4: {
        const std::string& url = id == 3 ? m_strSiteUrl : m_strDiscordUrl;
        // Only web links are opened: the setting must not be able to start a program.
        if (IsHttpHost(url))
            m_host.OpenUrl(url);
        else
            LauncherLog("Link \"{}\" not opened: not an http or https URL", url);
        break;
    }
    case 5:
        m_host.Minimise();
        break;
    case 6:
        OnCancel();
        break;
    default:
        break;
    }
}

// While connecting, checking or updating, a click does nothing, so it cannot start a second
// connection or launch a half-updated game.
void CLauncherDlg::OnOK()
{
    if (m_nState == Ready)
        StartGame();
    else if (m_nState == Failed)
        ConnectToLoginServer();
}

void CLauncherDlg::OnCancel() { m_host.Quit(); }

// Quits only once the host reports that the game has started.
void CLauncherDlg::StartGame()
{
    const fs::path program = m_strFolder / m_strExeName;
    if (m_host.StartProgram(program, m_arguments, m_strFolder)) {
        LauncherLog("Started {}", program.string());
        m_host.Quit();
        return;
    }
    // The launcher stays, so the player sees why nothing happened and can try again.
    LauncherLog("Cannot start {}", program.string());
    // SetStatus is used rather than SetFailed because in the Failed state the button would
    // reconnect instead of starting the game again.
    SetStatus("Oyun başlatılamadı.", -1);
}

} // namespace launcher
