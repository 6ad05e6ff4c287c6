#include "Atlases.h"

#include <string>

#include "Art.h"

namespace artgen {
namespace {

using namespace art;
const Rgba kWhite = palette::kWhite;

Sprite sprite(std::string name, Image image, std::optional<Border> border = std::nullopt) {
    return {std::move(name), std::move(image), border};
}

// A flat rounded face with a darker lip along the bottom: the look of every button and panel.
Image liftedRect(int w, int h, float radius, int lip, Rgba face, Rgba edge) {
    return render(w, h, [&](Canvas& cv) {
        float x = -w * 0.5f, y = -h * 0.5f;
        cv.shape().roundRect(x, y + float(lip), float(w), float(h - lip), radius).fill(edge);
        cv.shape().roundRect(x, y, float(w), float(h - lip), radius).fill(face);
    });
}

Image disc(int size, Rgba c) {
    return render(size, size, [&](Canvas& cv) { cv.shape().circle({0, 0}, size * 0.5f).fill(c); });
}

// A soft round badge behind a reward picture.
void badge(Canvas& cv, float size, Rgba tint) {
    cv.shape().circle({0, 0}, size * 0.48f).fill(withAlpha(tint, 0.22f));
    cv.shape().circle({0, 0}, size * 0.4f).fill(withAlpha(tint, 0.3f));
}

// Round item button art: a white disc with a tinted lip and the item on it.
template <typename DrawItem>
Image itemButton(int size, Rgba tint, DrawItem drawItem) {
    return render(size, size, [&](Canvas& cv) {
        float r = size * 0.5f;
        cv.shape().circle({0, 3}, r - 3).fill(darken(tint, 0.1f));
        cv.shape().circle({0, -2}, r - 4).fill(kWhite);
        cv.shape().circle({0, -2}, r - 10).fill(withAlpha(tint, 0.18f));
        cv.save();
        cv.translate(0, -2);
        drawItem(cv);
        cv.restore();
    });
}

}  // namespace

Atlas buildUiAtlas() {
    Atlas ui("UI");
    // Plain and sliced shapes, white so that templates tint them.
    ui.add(sprite("white", render(16, 16, [](Canvas& cv) { cv.shape().rect(-8, -8, 16, 16).fill(kWhite); }),
                  Border{6, 6, 6, 6}));
    ui.add(sprite("round_16",
                  render(48, 48, [](Canvas& cv) { cv.shape().roundRect(-24, -24, 48, 48, 16).fill(kWhite); }),
                  Border{18, 18, 18, 18}));
    ui.add(sprite("round_32",
                  render(96, 96, [](Canvas& cv) { cv.shape().roundRect(-48, -48, 96, 96, 32).fill(kWhite); }),
                  Border{34, 34, 34, 34}));
    ui.add(sprite("panel", liftedRect(128, 128, 36, 8, kWhite, rgb(222, 224, 244)), Border{40, 48, 40, 40}));
    ui.add(sprite("panel_dark", liftedRect(128, 128, 36, 8, rgb(58, 48, 100), rgb(38, 30, 70)),
                  Border{40, 48, 40, 40}));
    ui.add(sprite("pill",
                  render(96, 48, [](Canvas& cv) { cv.shape().roundRect(-48, -24, 96, 48, 24).fill(kWhite); }),
                  Border{24, 22, 24, 22}));
    ui.add(sprite("line",
                  render(20, 48, [](Canvas& cv) { cv.shape().roundRect(-10, -24, 20, 48, 10).fill(kWhite); }),
                  Border{9, 12, 9, 12}));
    ui.add(sprite("input_field",
                  render(96, 64,
                         [](Canvas& cv) {
                             cv.shape().roundRect(-48, -32, 96, 64, 18).fill(rgb(206, 208, 230));
                             cv.shape().roundRect(-45, -29, 90, 58, 15).fill(kWhite);
                         }),
                  Border{22, 22, 22, 22}));
    const struct {
        const char* name;
        Rgba face;
    } buttons[] = {{"blue", palette::kBlue},     {"green", palette::kGreen},
                   {"orange", palette::kOrange}, {"red", palette::kRed},
                   {"purple", palette::kPurple}, {"yellow", palette::kYellow},
                   {"grey", palette::kGrey},     {"white", kWhite}};
    for (const auto& b : buttons) {
        Rgba edge = b.face.r > 0.99f && b.face.g > 0.99f ? rgb(206, 210, 232) : darken(b.face, 0.22f);
        ui.add(sprite(std::string("button_") + b.name, liftedRect(128, 112, 34, 10, b.face, edge),
                      Border{40, 48, 40, 40}));
        ui.add(sprite(std::string("button_round_") + b.name, render(112, 112, [&](Canvas& cv) {
                          cv.shape().circle({0, 4}, 52).fill(edge);
                          cv.shape().circle({0, -2}, 52).fill(b.face);
                      })));
    }
    ui.add(sprite("circle", disc(96, kWhite)));
    ui.add(sprite("circle_small", disc(48, kWhite)));
    ui.add(sprite("dot", disc(24, kWhite)));
    ui.add(sprite("ring", render(96, 96, [](Canvas& cv) {
                      cv.shape().circle({0, 0}, 48).cut().circle({0, 0}, 40).fill(kWhite);
                  })));
    ui.add(sprite(
        "glow", render(128, 128, [](Canvas& cv) {
            for (int i = 0; i < 12; ++i)
                cv.shape().circle({0, 0}, 64.0f * (1.0f - float(i) / 12.0f)).fill(withAlpha(kWhite, 0.09f));
        })));
    ui.add(sprite("spark", render(32, 32, [](Canvas& cv) {
                      for (int i = 0; i < 5; ++i)
                          cv.shape().circle({0, 0}, 16.0f - 3.0f * float(i)).fill(withAlpha(kWhite, 0.35f));
                  })));
    ui.add(sprite("star_particle", render(32, 32, [](Canvas& cv) {
                      cv.shape().star({0, 0}, 16, 5, 4, 0).fill(kWhite);
                  })));
    ui.add(sprite("confetti",
                  render(16, 24, [](Canvas& cv) { cv.shape().roundRect(-8, -12, 16, 24, 4).fill(kWhite); })));
    ui.add(sprite("ring_particle", render(48, 48, [](Canvas& cv) {
                      cv.shape().circle({0, 0}, 24).cut().circle({0, 0}, 19).fill(kWhite);
                  })));
    // Controls.
    ui.add(sprite("toggle_on", render(112, 64, [](Canvas& cv) {
                      cv.shape().roundRect(-56, -32, 112, 64, 32).fill(palette::kGreen);
                      cv.shape().circle({24, 0}, 26).fill(kWhite);
                  })));
    ui.add(sprite("toggle_off", render(112, 64, [](Canvas& cv) {
                      cv.shape().roundRect(-56, -32, 112, 64, 32).fill(palette::kGrey);
                      cv.shape().circle({-24, 0}, 26).fill(kWhite);
                  })));
    ui.add(sprite(
        "slider_track",
        render(64, 24,
               [](Canvas& cv) { cv.shape().roundRect(-32, -12, 64, 24, 12).fill(rgb(222, 224, 244)); }),
        Border{12, 12, 12, 12}));
    ui.add(sprite(
        "slider_fill",
        render(64, 24, [](Canvas& cv) { cv.shape().roundRect(-32, -12, 64, 24, 12).fill(palette::kBlue); }),
        Border{12, 12, 12, 12}));
    ui.add(sprite("slider_knob", render(56, 56, [](Canvas& cv) {
                      cv.shape().circle({0, 2}, 26).fill(rgb(200, 204, 228));
                      cv.shape().circle({0, 0}, 25).fill(kWhite);
                  })));
    ui.add(sprite("page_dot_on", disc(24, palette::kBlue)));
    ui.add(sprite("page_dot_off", disc(24, rgb(206, 208, 230))));
    ui.add(sprite("badge", render(36, 36, [](Canvas& cv) {
                      cv.shape().circle({0, 0}, 18).fill(kWhite);
                      cv.shape().circle({0, 0}, 14).fill(palette::kRed);
                  })));
    ui.add(
        sprite("skin_cell", liftedRect(120, 120, 28, 6, kWhite, rgb(222, 224, 244)), Border{32, 36, 32, 32}));
    ui.add(sprite("select_frame",
                  render(120, 120,
                         [](Canvas& cv) {
                             cv.shape()
                                 .roundRect(-60, -60, 120, 120, 30)
                                 .cut()
                                 .roundRect(-53, -53, 106, 106, 24)
                                 .fill(palette::kYellow);
                         }),
                  Border{32, 32, 32, 32}));
    // A white rounded ring laid over the promotion banner's edges (480 x 160, 10 px inside
    // the ring), so that the picture shows through a rounded window and its square corners
    // fall under the ring. Drawn at its size: a hole in a sliced sprite shows seams.
    ui.add(sprite("promo_frame", render(500, 180, [](Canvas& cv) {
                      cv.shape()
                          .roundRect(-250, -90, 500, 180, 24)
                          .cut()
                          .roundRect(-236, -76, 472, 152, 12)
                          .fill(kWhite);
                  })));
    ui.add(sprite("claimed", render(72, 72, [](Canvas& cv) {
                      cv.shape().circle({0, 0}, 36).fill(kWhite);
                      cv.shape().circle({0, 0}, 31).fill(palette::kGreen);
                      cv.scale(22);
                      glyph(cv, "icon_check", kWhite);
                  })));
    ui.add(sprite("lock", render(64, 64, [](Canvas& cv) { lock(cv, rgb(150, 156, 196), 60); })));
    ui.add(sprite("hand", render(96, 96, [](Canvas& cv) { hand(cv, 88); })));
    ui.add(sprite("hand_right", render(96, 96, [](Canvas& cv) {
                      cv.scale(-1, 1);
                      hand(cv, 88);
                  })));
    ui.add(sprite("guide_control", render(200, 200, [](Canvas& cv) { guideControl(cv, 196); })));
    ui.add(sprite("logo", render(560, 200, [](Canvas& cv) { logo(cv); })));
    ui.add(sprite("guide_pull", render(520, 380, [](Canvas& cv) { guideShot(cv, false); })));
    ui.add(sprite("guide_release", render(520, 380, [](Canvas& cv) { guideShot(cv, true); })));
    // Currency and rewards.
    ui.add(sprite("carrot", render(64, 64, [](Canvas& cv) { gem(cv, palette::kGem, 60); })));
    ui.add(sprite("diamond_2", render(128, 128, [](Canvas& cv) {
                      badge(cv, 128, palette::kGem);
                      cv.save();
                      cv.translate(-20, 8);
                      cv.rotate(-12);
                      gem(cv, lighten(palette::kGem, 0.15f), 58);
                      cv.restore();
                      cv.save();
                      cv.translate(18, -6);
                      cv.rotate(10);
                      gem(cv, palette::kGem, 68);
                      cv.restore();
                      cv.shape().star({38, 30}, 10, 3, 4, 0).star({-38, -28}, 7, 2, 4, 0).fill(kWhite);
                  })));
    ui.add(sprite("pack1", render(128, 128, [](Canvas& cv) {
                      badge(cv, 128, palette::kGem);
                      const Vec2 at[] = {{-24, 16}, {24, 16}, {0, -10}};
                      for (Vec2 p : at) {
                          cv.save();
                          cv.translate(p.x, p.y);
                          gem(cv, palette::kGem, 52);
                          cv.restore();
                      }
                  })));
    ui.add(sprite("pack2", render(128, 128, [](Canvas& cv) {
                      badge(cv, 128, palette::kGold);
                      cv.translate(0, 6);
                      chest(cv, true, 100);
                  })));
    ui.add(sprite("pack3", render(128, 128, [](Canvas& cv) {
                      badge(cv, 128, palette::kYellow);
                      bulb(cv, 92);
                  })));
    ui.add(sprite("pack4", render(128, 128, [](Canvas& cv) {
                      badge(cv, 128, palette::kGreen);
                      pin(cv, palette::kGreen, 92);
                  })));
    ui.add(sprite("shop_magnet", render(128, 128, [](Canvas& cv) {
                      badge(cv, 128, palette::kRed);
                      magnet(cv, 92);
                  })));
    ui.add(sprite("shop_shield", render(128, 128, [](Canvas& cv) {
                      badge(cv, 128, palette::kBlue);
                      shield(cv, palette::kBlue, 92);
                  })));
    ui.add(sprite("item_hint", itemButton(96, palette::kYellow, [](Canvas& cv) { bulb(cv, 64); })));
    ui.add(sprite("item_memory",
                  itemButton(96, palette::kGreen, [](Canvas& cv) { pin(cv, palette::kGreen, 62); })));
    ui.add(sprite("item_magnet", itemButton(96, palette::kRed, [](Canvas& cv) { magnet(cv, 62); })));
    ui.add(sprite("item_shield",
                  itemButton(96, palette::kBlue, [](Canvas& cv) { shield(cv, palette::kBlue, 62); })));
    ui.add(sprite("key", render(96, 96, [](Canvas& cv) { key(cv, palette::kGold, 90); })));
    ui.add(sprite("key_empty", render(96, 96, [](Canvas& cv) { key(cv, rgb(206, 208, 230), 90); })));
    ui.add(sprite("chest_closed", render(128, 128, [](Canvas& cv) { chest(cv, false, 120); })));
    ui.add(sprite("chest_open", render(128, 128, [](Canvas& cv) { chest(cv, true, 120); })));
    ui.add(
        sprite("gift", render(96, 96, [](Canvas& cv) { gift(cv, palette::kPurple, palette::kYellow, 88); })));
    ui.add(sprite("video", render(96, 96, [](Canvas& cv) {
                      cv.shape().roundRect(-44, -30, 88, 64, 18).fill(darken(palette::kOrange, 0.2f));
                      cv.shape().roundRect(-44, -34, 88, 62, 18).fill(palette::kOrange);
                      cv.shape()
                          .polygon({{-12, -18}, {18, -3}, {-12, 12}})
                          .polyline({{-12, -18}, {18, -3}, {-12, 12}, {-12, -18}}, 6)
                          .fill(kWhite);
                  })));
    ui.add(sprite("star", render(96, 96, [](Canvas& cv) { star(cv, palette::kYellow, 92); })));
    ui.add(sprite("star_empty", render(96, 96, [](Canvas& cv) { star(cv, rgb(216, 218, 236), 92); })));
    ui.add(sprite("like", itemButton(96, palette::kGreen, [](Canvas& cv) {
                      cv.shape().circle({0, 0}, 36).fill(palette::kGreen);
                      cv.scale(22);
                      glyph(cv, "icon_like", kWhite);
                  })));
    ui.add(sprite("unlike", itemButton(96, palette::kRed, [](Canvas& cv) {
                      cv.shape().circle({0, 0}, 36).fill(palette::kRed);
                      cv.scale(22);
                      glyph(cv, "icon_unlike", kWhite);
                  })));
    // Level editor: the board, the palette, the selection frame and its grips, choices.
    ui.add(sprite("editor_board",
                  render(96, 96,
                         [](Canvas& cv) {
                             cv.shape().roundRect(-48, -48, 96, 96, 30).fill(rgb(214, 218, 240));
                             cv.shape().roundRect(-44, -44, 88, 88, 26).fill(rgb(250, 251, 255));
                         }),
                  Border{36, 36, 36, 36}));
    ui.add(sprite("palette_panel",
                  render(96, 96,
                         [](Canvas& cv) {
                             cv.shape().roundRect(-48, -48, 96, 120, 34).fill(rgb(206, 210, 236));
                             cv.shape().roundRect(-48, -44, 96, 120, 32).fill(kWhite);
                         }),
                  Border{38, 40, 38, 10}));
    ui.add(sprite("palette_cell", liftedRect(96, 96, 24, 6, rgb(241, 243, 255), rgb(212, 216, 240)),
                  Border{30, 34, 30, 30}));
    ui.add(
        sprite("editor_frame",
               render(64, 64,
                      [](Canvas& cv) {
                          cv.shape().roundRect(-32, -32, 64, 64, 14).fill(withAlpha(palette::kBlue, 0.10f));
                          cv.shape()
                              .roundRect(-32, -32, 64, 64, 14)
                              .cut()
                              .roundRect(-27, -27, 54, 54, 10)
                              .fill(withAlpha(palette::kBlue, 0.95f));
                      }),
               Border{22, 22, 22, 22}));
    ui.add(sprite("editor_grip", render(48, 48, [](Canvas& cv) {
                      cv.shape().circle({0, 2}, 22).fill(withAlpha(palette::kInk, 0.25f));
                      cv.shape().circle({0, 0}, 21).fill(palette::kBlue);
                      cv.shape().circle({0, 0}, 14).fill(kWhite);
                  })));
    ui.add(sprite("editor_rotate", render(64, 64, [](Canvas& cv) {
                      cv.shape().circle({0, 2}, 30).fill(withAlpha(palette::kInk, 0.25f));
                      cv.shape().circle({0, 0}, 29).fill(palette::kOrange);
                      cv.shape().arc({0, 0}, 15, 20, 290, 6).fill(kWhite);
                      // The head at the arc's open end points along the turn.
                      cv.shape().polygon({{14, -14}, {28, -2}, {8, 4}}).fill(kWhite);
                  })));
    ui.add(sprite("editor_choice_off", liftedRect(96, 84, 24, 6, rgb(241, 243, 255), rgb(212, 216, 240)),
                  Border{30, 32, 30, 30}));
    ui.add(sprite("editor_choice_on",
                  render(96, 84,
                         [](Canvas& cv) {
                             cv.shape().roundRect(-48, -42, 96, 84, 24).fill(palette::kBlue);
                             cv.shape().roundRect(-41, -35, 82, 70, 17).fill(rgb(204, 216, 255));
                             // A tick badge in the corner: the chosen one reads at a glance.
                             cv.shape().circle({32, -26}, 12).fill(palette::kBlue);
                             cv.shape().polyline({{26, -26}, {31, -21}, {38, -31}}, 4).fill(kWhite);
                         }),
                  Border{30, 32, 30, 30}));
    // Button glyphs, white for tinting; 96 px boxes with the glyph in the middle 76 px.
    for (const std::string& name : glyphNames())
        ui.add(sprite(name, render(96, 96, [&](Canvas& cv) {
                          cv.scale(38);
                          glyph(cv, name, kWhite);
                      })));
    addEconomySprites(ui);
    return ui;
}

Atlas buildSkinsAtlas(const SkinTables& t) {
    Atlas skins("SkinsUI");
    for (const SkinEntry& e : t.balls)
        skins.add(
            sprite(e.image, render(64, 64, [&](Canvas& cv) { ball(cv, e.id - 1, e.color, e.tail, 30); })));
    for (const SkinEntry& e : t.themes)
        skins.add(sprite(e.image, render(104, 104, [&](Canvas& cv) {
                             cv.shape().roundRect(-52, -52, 104, 104, 26).fill(lighten(e.color, 0.82f));
                             cv.shape().roundRect(-44, 26, 88, 16, 8).fill(e.color);
                             cv.save();
                             cv.translate(-20, -14);
                             thorn(cv, e.color, e.tail, 22);
                             cv.restore();
                             cv.save();
                             cv.translate(22, 8);
                             spring(cv, e.color, e.tail, 38, 34);
                             cv.restore();
                         })));
    for (const SkinEntry& e : t.balloons)
        skins.add(sprite(
            e.image, render(120, 132, [&](Canvas& cv) {
                const struct {
                    Vec2 at;
                    float scale, turn;
                    int colour;
                } three[] = {{{-25, -8}, 0.76f, -14, 7}, {{25, -10}, 0.76f, 14, 3}, {{0, 10}, 0.94f, 0, 1}};
                for (const auto& b : three) {
                    cv.save();
                    cv.translate(b.at.x, b.at.y);
                    cv.rotate(b.turn);
                    cv.scale(b.scale);
                    balloon(cv, e.id - 1, balloonColor(b.colour), e.color, e.tail);
                    cv.restore();
                }
            })));
    return skins;
}

Atlas buildSquareAtlas(const SkinTables& t) {
    Atlas sq("SquareUI");
    for (const SkinEntry& e : t.themes) {
        std::string id = std::to_string(e.id);
        sq.add(sprite("speedup_" + id,
                      render(96, 128, [&](Canvas& cv) { speedUp(cv, e.color, e.tail, 96, 128); })));
        sq.add(sprite("spring_" + id,
                      render(100, 88, [&](Canvas& cv) { spring(cv, e.color, e.tail, 100, 88); })));
        sq.add(sprite("thorn_" + id, render(80, 80, [&](Canvas& cv) { thorn(cv, e.color, e.tail, 40); })));
    }
    // Level pieces tinted by the wall colour at run time.
    sq.add(sprite("wall",
                  render(64, 64, [](Canvas& cv) { cv.shape().roundRect(-32, -32, 64, 64, 14).fill(kWhite); }),
                  Border{16, 16, 16, 16}));
    sq.add(sprite("wall_square",
                  render(32, 32, [](Canvas& cv) { cv.shape().roundRect(-16, -16, 32, 32, 5).fill(kWhite); }),
                  Border{7, 7, 7, 7}));
    sq.add(sprite("circle", disc(96, kWhite)));
    sq.add(sprite("corner", render(128, 128, [](Canvas& cv) {
                      // Quarter ring whose outer corner sits at the bottom-right.
                      cv.shape().sector({64, 64}, 128, 180, 270).cut().circle({64, 64}, 88).fill(kWhite);
                  })));
    sq.add(sprite("corner_triangle", render(128, 128, [](Canvas& cv) {
                      std::vector<Vec2> tri{{-60, 60}, {60, 60}, {60, -60}};
                      cv.shape().polygon(tri).polyline({tri[0], tri[1], tri[2], tri[0]}, 8).fill(kWhite);
                  })));
    sq.add(sprite("obstacle", render(128, 40, [](Canvas& cv) {
                      cv.shape().roundRect(-64, -20, 128, 40, 14).fill(kWhite);
                      cv.shape().roundRect(-64, -20, 128, 40, 14).clip();
                      Shape stripes = cv.shape();
                      for (int i = -5; i <= 5; ++i)
                          stripes.polygon({{float(i) * 24.0f - 6, 20},
                                           {float(i) * 24.0f + 6, 20},
                                           {float(i) * 24.0f + 26, -20},
                                           {float(i) * 24.0f + 14, -20}});
                      stripes.fill(rgb(204, 204, 222));
                      cv.clearClip();
                  })));
    const Rgba antiColour = rgb(124, 104, 238), anti2Colour = rgb(56, 190, 201);
    auto zone = [](Rgba c) {
        return render(128, 128, [c](Canvas& cv) {
            cv.shape().roundRect(-64, -64, 128, 128, 28).fill(withAlpha(c, 0.16f));
            cv.shape()
                .roundRect(-64, -64, 128, 128, 28)
                .cut()
                .roundRect(-59, -59, 118, 118, 23)
                .fill(withAlpha(c, 0.6f));
        });
    };
    sq.add(sprite("anti_zone", zone(antiColour), Border{32, 32, 32, 32}));
    sq.add(sprite("anti2_zone", zone(anti2Colour), Border{32, 32, 32, 32}));
    sq.add(sprite("anti2_arrow", render(48, 48, [&](Canvas& cv) {
                      cv.shape().polyline({{-14, 6}, {0, -8}, {14, 6}}, 7).fill(withAlpha(anti2Colour, 0.9f));
                  })));
    sq.add(sprite("gravity_dot", disc(16, withAlpha(kWhite, 0.9f))));
    sq.add(sprite("magnet", render(64, 64, [](Canvas& cv) { magnet(cv, 60); })));
    sq.add(sprite("magnet_field", render(200, 200, [](Canvas& cv) {
                      cv.shape().circle({0, 0}, 100).fill(withAlpha(palette::kRed, 0.08f));
                      for (int i = 0; i < 24; ++i)
                          cv.shape()
                              .arc({0, 0}, 96, 15.0f * float(i), 15.0f * float(i) + 7.0f, 4)
                              .fill(withAlpha(palette::kRed, 0.45f));
                  })));
    sq.add(sprite(
        "shield_bubble", render(88, 88, [](Canvas& cv) {
            cv.shape().circle({0, 0}, 44).fill(withAlpha(rgb(84, 200, 255), 0.18f));
            cv.shape().circle({0, 0}, 44).cut().circle({0, 0}, 40).fill(withAlpha(rgb(84, 200, 255), 0.8f));
            cv.shape().arc({0, 0}, 34, 200, 250, 5).fill(withAlpha(kWhite, 0.75f));
        })));
    sq.add(sprite("start_tag", render(72, 72, [](Canvas& cv) {
                      for (int i = 0; i < 12; ++i)
                          cv.shape()
                              .arc({0, 0}, 32, 30.0f * float(i), 30.0f * float(i) + 14.0f, 4)
                              .fill(withAlpha(palette::kInk, 0.35f));
                      cv.shape().circle({0, 0}, 5).fill(withAlpha(palette::kInk, 0.35f));
                  })));
    sq.add(sprite("start_ball", render(64, 64, [](Canvas& cv) {
                      cv.shape().circle({0, 0}, 30).fill(withAlpha(palette::kGreen, 0.22f));
                      for (int i = 0; i < 10; ++i)
                          cv.shape()
                              .arc({0, 0}, 28, 36.0f * float(i), 36.0f * float(i) + 18.0f, 4)
                              .fill(withAlpha(palette::kGreen, 0.9f));
                  })));
    // Editor palette icons (96 px); the plain ones are white so that entries with `color` set
    // take the default wall tint.
    const SkinEntry& theme = t.themes.front();
    auto icon = [&](const char* name, const std::function<void(Canvas&)>& draw) {
        sq.add(sprite(name, render(96, 96, draw)));
    };
    icon("element_balloon", [](Canvas& cv) {
        cv.scale(0.86f);
        balloon(cv, 0, balloonColor(1), kWhite, rgb(170, 170, 200));
    });
    icon("element_wall", [](Canvas& cv) { cv.shape().roundRect(-44, -12, 88, 24, 10).fill(kWhite); });
    icon("element_wall_vertical",
         [](Canvas& cv) { cv.shape().roundRect(-12, -44, 24, 88, 10).fill(kWhite); });
    icon("element_block", [](Canvas& cv) { cv.shape().roundRect(-32, -32, 64, 64, 12).fill(kWhite); });
    icon("element_circle", [](Canvas& cv) { cv.shape().circle({0, 0}, 34).fill(kWhite); });
    icon("element_corner", [](Canvas& cv) {
        cv.shape().sector({40, 40}, 80, 180, 270).cut().circle({40, 40}, 54).fill(kWhite);
    });
    icon("element_corner_triangle", [](Canvas& cv) {
        std::vector<Vec2> tri{{-36, 36}, {36, 36}, {36, -36}};
        cv.shape().polygon(tri).polyline({tri[0], tri[1], tri[2], tri[0]}, 6).fill(kWhite);
    });
    icon("element_thorn", [&](Canvas& cv) { thorn(cv, theme.color, theme.tail, 36); });
    icon("element_spring", [&](Canvas& cv) { spring(cv, theme.color, theme.tail, 80, 70); });
    icon("element_speedup", [&](Canvas& cv) { speedUp(cv, theme.color, theme.tail, 64, 84); });
    icon("element_obstacle", [](Canvas& cv) {
        cv.shape().roundRect(-44, -14, 88, 28, 10).fill(rgb(150, 156, 196));
        cv.shape().roundRect(-44, -14, 88, 28, 10).clip();
        Shape s = cv.shape();
        for (int i = -3; i <= 3; ++i)
            s.polygon({{float(i) * 18.0f - 4, 14},
                       {float(i) * 18.0f + 4, 14},
                       {float(i) * 18.0f + 18, -14},
                       {float(i) * 18.0f + 10, -14}});
        s.fill(rgb(230, 232, 246));
        cv.clearClip();
    });
    auto zoneIcon = [](Canvas& cv, Rgba c, bool arrow) {
        cv.shape().roundRect(-40, -40, 80, 80, 18).fill(withAlpha(c, 0.2f));
        cv.shape()
            .roundRect(-40, -40, 80, 80, 18)
            .cut()
            .roundRect(-36, -36, 72, 72, 14)
            .fill(withAlpha(c, 0.8f));
        const Vec2 dots[] = {{-18, 14}, {2, 22}, {18, 4}, {-8, -6}, {12, -22}, {-20, -24}};
        Shape s = cv.shape();
        for (Vec2 d : dots) s.circle(d, 4);
        s.fill(c);
        if (arrow) cv.shape().polyline({{-14, -2}, {0, -16}, {14, -2}}, 6).line({0, -14}, {0, 16}, 6).fill(c);
    };
    icon("element_anti", [&](Canvas& cv) { zoneIcon(cv, antiColour, false); });
    icon("element_anti2", [&](Canvas& cv) { zoneIcon(cv, anti2Colour, true); });
    return sq;
}

Atlas buildBalloonAtlas(const SkinTables& t) {
    Atlas balloons("BalloonUI");
    for (const SkinEntry& look : t.balloons)
        for (int n = 1; n <= kBalloonPictures; ++n)
            balloons.add(sprite("balloon_" + std::to_string(look.id) + "_" + std::to_string(n),
                                render(72, 100, [&](Canvas& cv) {
                                    balloon(cv, look.id - 1, balloonColor(n), look.color, look.tail);
                                })));
    for (int n = 1; n <= kBalloonPictures; ++n)
        balloons.add(sprite("trace_" + std::to_string(n),
                            render(72, 72, [&](Canvas& cv) { balloonMark(cv, balloonColor(n), n, 34); })));
    return balloons;
}

}  // namespace artgen
