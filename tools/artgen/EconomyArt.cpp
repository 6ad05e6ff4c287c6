// The reward screens' own pieces: the multiplier bar and its pointer, the slot window,
// the store's tabs, the calendar's cells, title ribbons and the light rays behind prizes.
#include <string>

#include "Art.h"
#include "Atlases.h"

namespace artgen {
namespace {

using namespace art;

Sprite sprite(std::string name, Image image, std::optional<Border> border = std::nullopt) {
    return {std::move(name), std::move(image), border};
}

// The multiplier bar: five zones of 60 units, x2 x3 x5 x3 x2 from left to right.
Image multiplierBar() {
    return render(320, 64, [](Canvas& cv) {
        cv.shape().roundRect(-160, -28, 320, 60, 30).fill(darken(palette::kInk, 0.1f));
        cv.shape().roundRect(-156, -30, 312, 56, 28).fill(palette::kWhite);
        cv.shape().roundRect(-150, -24, 300, 44, 22).clip();
        const Rgba zones[] = {palette::kOrange, palette::kYellow, palette::kGreen, palette::kYellow,
                              palette::kOrange};
        for (int i = 0; i < 5; ++i) {
            const float x = -150.0f + 60.0f * float(i);
            cv.shape().rect(x, -24, 60, 44).fill(zones[i]);
            cv.shape().rect(x, -24, 60, 14).fill(withAlpha(palette::kWhite, 0.28f));
        }
        for (int i = 1; i < 5; ++i)
            cv.shape().rect(-151.0f + 60.0f * float(i), -24, 2, 44).fill(palette::kWhite);
        cv.clearClip();
    });
}

// The pointer that runs over the bar: a rounded downward arrow with a white rim.
Image multiplierPointer() {
    return render(48, 64, [](Canvas& cv) {
        const std::vector<Vec2> rim{{-22, -30}, {22, -30}, {22, 4}, {0, 30}, {-22, 4}};
        cv.shape()
            .polygon(rim)
            .polyline({rim[0], rim[1], rim[2], rim[3], rim[4], rim[0]}, 6)
            .fill(palette::kWhite);
        const std::vector<Vec2> body{{-16, -24}, {16, -24}, {16, 2}, {0, 21}, {-16, 2}};
        cv.shape().polygon(body).fill(palette::kRed);
        cv.shape().rect(-12, -20, 24, 6).fill(withAlpha(palette::kWhite, 0.35f));
    });
}

// The slot window: a dark display in a gold frame with screws.
Image slotWindow() {
    return render(360, 170, [](Canvas& cv) {
        cv.shape().roundRect(-180, -80, 360, 164, 40).fill(darken(palette::kGold, 0.3f));
        cv.shape().roundRect(-180, -85, 360, 162, 40).fill(palette::kGold);
        cv.shape().roundRect(-160, -66, 320, 124, 28).fill(rgb(46, 34, 82));
        cv.shape().roundRect(-160, -66, 320, 40, 28).fill(withAlpha(palette::kWhite, 0.08f));
        const Vec2 screws[] = {{-166, -70}, {166, -70}, {-166, 64}, {166, 64}};
        for (Vec2 s : screws) cv.shape().circle(s, 6).fill(lighten(palette::kGold, 0.5f));
        for (int i = 0; i < 9; ++i)
            cv.shape().circle({-128.0f + 32.0f * float(i), -76}, 3.5f).fill(lighten(palette::kYellow, 0.6f));
    });
}

// A store tab: rounded at the top, flat at the bottom.
Image tab(Rgba face, Rgba edge) {
    return render(128, 96, [&](Canvas& cv) {
        cv.shape().roundRect(-64, -48, 128, 120, 30).fill(edge);
        cv.shape().roundRect(-64, -48, 128, 114, 30).fill(face);
        cv.shape().rect(-64, 40, 128, 8).fill(face);
    });
}

// A calendar cell: a lifted card; today's has a gold rim.
Image dayCell(Rgba face, Rgba edge, bool rim) {
    return render(120, 124, [&](Canvas& cv) {
        cv.shape().roundRect(-60, -62, 120, 124, 24).fill(edge);
        cv.shape().roundRect(-60, -62, 120, 118, 24).fill(face);
        if (rim)
            cv.shape()
                .roundRect(-60, -62, 120, 118, 24)
                .cut()
                .roundRect(-54, -56, 108, 106, 19)
                .fill(palette::kGold);
    });
}

// A title ribbon with folded ends.
Image ribbon() {
    return render(256, 88, [](Canvas& cv) {
        const Rgba face = palette::kOrange, fold = darken(palette::kOrange, 0.3f);
        cv.shape()
            .polygon({{-128, -14}, {-92, -14}, {-92, 38}, {-128, 38}, {-112, 12}})
            .fill(darken(face, 0.15f));
        cv.shape().polygon({{128, -14}, {92, -14}, {92, 38}, {128, 38}, {112, 12}}).fill(darken(face, 0.15f));
        cv.shape().polygon({{-92, 26}, {-80, 38}, {-80, 26}}).fill(fold);
        cv.shape().polygon({{92, 26}, {80, 38}, {80, 26}}).fill(fold);
        cv.shape().roundRect(-100, -36, 200, 64, 12).fill(face);
        cv.shape().roundRect(-100, -36, 200, 18, 9).fill(withAlpha(palette::kWhite, 0.22f));
    });
}

// Soft rays of light, white for tinting.
Image rays() {
    return render(256, 256, [](Canvas& cv) {
        // Each ray is stacked from shorter and shorter wedges, so it fades towards its tip.
        for (int i = 0; i < 12; ++i)
            for (int k = 0; k < 8; ++k)
                cv.shape()
                    .sector({0, 0}, 124.0f - 11.0f * float(k), 30.0f * float(i), 30.0f * float(i) + 13.0f)
                    .fill(withAlpha(palette::kWhite, 0.09f));
        cv.shape().circle({0, 0}, 40).fill(withAlpha(palette::kWhite, 0.35f));
    });
}

// A round confetti bit and a streamer, white for tinting (the win burst tints each stream).
Image streamer() {
    return render(12, 28, [](Canvas& cv) { cv.shape().roundRect(-6, -14, 12, 28, 5).fill(palette::kWhite); });
}

// A wide button drawn at its own size: it pulses, and a sliced one would show its seams
// while scaled.
Image wideButton(Rgba face) {
    return render(300, 120, [&](Canvas& cv) {
        cv.shape().roundRect(-150, -50, 300, 110, 36).fill(darken(face, 0.22f));
        cv.shape().roundRect(-150, -60, 300, 110, 36).fill(face);
        cv.shape().roundRect(-140, -54, 280, 30, 15).fill(withAlpha(palette::kWhite, 0.18f));
    });
}

}  // namespace

void addEconomySprites(Atlas& ui) {
    ui.add(sprite("wide_button_orange", wideButton(palette::kOrange)));
    ui.add(sprite("wide_button_purple", wideButton(palette::kPurple)));
    ui.add(sprite("multi_bar", multiplierBar()));
    ui.add(sprite("multi_pointer", multiplierPointer()));
    ui.add(sprite("slot_window", slotWindow()));
    ui.add(sprite("tab_on", tab(palette::kBlue, darken(palette::kBlue, 0.22f)), Border{36, 20, 36, 36}));
    ui.add(sprite("tab_off", tab(rgb(226, 230, 250), rgb(196, 202, 232)), Border{36, 20, 36, 36}));
    ui.add(
        sprite("day_cell", dayCell(rgb(240, 242, 255), rgb(206, 210, 236), false), Border{30, 34, 30, 30}));
    ui.add(sprite("day_cell_next", dayCell(rgb(255, 246, 220), rgb(236, 206, 140), true),
                  Border{30, 34, 30, 30}));
    ui.add(sprite("ribbon", ribbon()));
    ui.add(sprite("rays", rays()));
    ui.add(sprite("streamer", streamer()));
}

}  // namespace artgen
