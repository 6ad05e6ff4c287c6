// Ball skins: one flat disc with a rim, a soft lower-right shade and a highlight, plus a
// pattern per style. The pattern is clipped to the disc so the silhouette is the same for all.
#include <cmath>

#include "Art.h"

namespace artgen::art {
namespace {

// Draws one ball skin around the canvas origin, with y growing downward and sizes given as
// fractions of the radius. The entry point paints a rim disc and a body disc, clips to the body,
// has a switch over style numbers draw the decoration, then lays a shade, drops the clip and adds
// a highlight. Small helpers supply the parts that styles share, such as eyes and cheeks. The
// canvas carries the clip and transform between steps, so the order of calls matters, and styles
// that rotate or translate wrap that in save and restore.
constexpr Rgba kInk = palette::kInk;
const Rgba kWhite = palette::kWhite;

// The highlight is offset up and to the left, matching the gloss on the ball itself, and has to be
// drawn after the ink to stay visible.
void eye(Canvas& cv, Vec2 p, float r) {
    cv.shape().ellipse(p, r * 0.8f, r).fill(kInk);
    cv.shape().circle(p + Vec2{-r * 0.28f, -r * 0.38f}, r * 0.32f).fill(kWhite);
}

// Angles are in degrees and, with y pointing down, 90 is the bottom of the circle. The arc from 30
// to 150 is therefore its lower part, and p is the circle's centre, not the mouth's: the lowest
// point sits r below p.
void smile(Canvas& cv, Vec2 p, float r, float width) {
    cv.shape().arc(p, r, 30, 150, width).fill(kInk);
}

void cheeks(Canvas& cv, float r, Rgba c) {
    cv.shape()
        .ellipse({-0.5f * r, 0.2f * r}, 0.14f * r, 0.09f * r)
        .ellipse({0.5f * r, 0.2f * r}, 0.14f * r, 0.09f * r)
        .fill(withAlpha(c, 0.8f));
}

// Appends a heart outline to s and leaves the filling to the caller. The curve's x runs from -16
// to 16, so dividing by 32 makes size the full width.
void heartShape(Shape& s, Vec2 c, float size) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 64; ++i) {
        float t = 2 * kPi * float(i) / 64.0f;
        // Sine goes negative for half the loop; pow accepts that only because the exponent is a
        // whole number.
        float x = 16 * std::pow(std::sin(t), 3.0f);
        // Negated because y grows downward. At t = 0 this gives -5, the notch between the lobes,
        // and at t = pi it gives 17, the tip at the bottom.
        float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        pts.push_back(c + Vec2{x, y} * (size / 32.0f));
    }
    s.polygon(pts);
}

// Pattern of one style inside the disc (already clipped).
void pattern(Canvas& cv, int style, Rgba c, Rgba a, float r) {
    // Here r is the clip radius, so 1.0 * r is the edge of the visible body. Styles 0, 11 to 15,
    // 20, 22 and 24 never read a, so changing the accent colour has no effect on them.
    switch (style) {
        case 0:  // plain
            break;
        case 1:  // band
            cv.shape().rect(-r, -0.22f * r, 2 * r, 0.44f * r).fill(a);
            // The band ends at 0.22r and each stripe starts at 0.23r, which leaves a hairline of
            // the body colour between them.
            cv.shape()
                .rect(-r, -0.3f * r, 2 * r, 0.07f * r)
                .rect(-r, 0.23f * r, 2 * r, 0.07f * r)
                .fill(kWhite);
            break;
        case 2: {  // two-tone
            cv.save();
            cv.rotate(-20);
            // Oversized on purpose: the rectangle must still cover the lower part of the disc
            // after the rotation, and the clip trims the rest.
            cv.shape().rect(-2 * r, 0.02f * r, 4 * r, 2 * r).fill(a);
            cv.restore();
            break;
        }
        case 3:  // face
            eye(cv, {-0.3f * r, -0.12f * r}, 0.14f * r);
            eye(cv, {0.3f * r, -0.12f * r}, 0.14f * r);
            smile(cv, {0, 0.02f * r}, 0.26f * r, 0.08f * r);
            cheeks(cv, r, a);
            break;
        case 4: {  // polka dots
            // Positions are in units of r. The last dot is 0.90r from the centre with a radius of
            // 0.15r, so the clip cuts it at the edge.
            const Vec2 dots[] = {{-0.45f, -0.4f}, {0.2f, -0.55f}, {0.55f, 0.05f}, {-0.1f, 0.05f},
                                 {-0.6f, 0.35f},  {0.25f, 0.6f},  {-0.25f, 0.7f}, {0.75f, -0.5f}};
            Shape s = cv.shape();
            for (Vec2 d : dots) s.circle(d * r, 0.15f * r);
            s.fill(a);
            break;
        }
        case 5:  // star emblem
            cv.shape().star({0, 0.03f * r}, 0.55f * r, 0.24f * r, 5, 0).fill(a);
            break;
        case 6: {  // heart
            Shape s = cv.shape();
            heartShape(s, {0, 0.02f * r}, 0.95f * r);
            s.fill(a);
            break;
        }
        case 7:  // target rings
            // Circles added after cut() are removed from the shape, leaving a ring from 0.5r to
            // 0.72r with the body colour showing inside it.
            cv.shape().circle({0, 0}, 0.72f * r).cut().circle({0, 0}, 0.5f * r).fill(a);
            cv.shape().circle({0, 0}, 0.28f * r).fill(kWhite);
            break;
        case 8: {  // planet bands
            cv.save();
            cv.rotate(-25);
            cv.shape()
                .rect(-r, -0.5f * r, 2 * r, 0.18f * r)
                .rect(-r, 0.05f * r, 2 * r, 0.3f * r)
                .rect(-r, 0.6f * r, 2 * r, 0.12f * r)
                .fill(a);
            cv.restore();
            cv.shape().circle({0.45f * r, -0.5f * r}, 0.1f * r).fill(withAlpha(kWhite, 0.8f));
            break;
        }
        case 9: {  // beach ball
            const Rgba cols[3] = {c, a, kWhite};
            // Six 60 degree wedges starting at the top. Three colours over six wedges give wedge i
            // and wedge i + 3, which face each other, the same colour. The 1.2r radius overshoots
            // so that the clip forms the outer edge.
            for (int i = 0; i < 6; ++i)
                cv.shape()
                    .sector({0, 0}, 1.2f * r, -90.0f + 60.0f * float(i), -30.0f + 60.0f * float(i))
                    .fill(cols[i % 3]);
            cv.shape().circle({0, 0}, 0.2f * r).fill(kWhite);
            break;
        }
        case 10: {  // melon: green rind, pink flesh, seeds
            // Painted from the outside in: the untouched body is the rind down to 0.78r, a pale
            // ring follows down to 0.68r, and the flesh fills the rest.
            cv.shape().circle({0, 0}, 0.78f * r).fill(lighten(c, 0.6f));
            cv.shape().circle({0, 0}, 0.68f * r).fill(a);
            Shape s = cv.shape();
            // Seven steps of 51.4 degrees make 359.8, close enough to a full turn for even
            // spacing. The seeds are placed around a circle but not turned with it.
            for (int i = 0; i < 7; ++i)
                s.ellipse(direction(-90.0f + 51.4f * float(i)) * (0.4f * r), 0.06f * r, 0.09f * r);
            s.fill(kInk);
            break;
        }
        case 11: {  // hoop ball seams
            Rgba ink = darken(c, 0.45f);
            float w = 0.07f * r;
            cv.shape().line({-r, 0}, {r, 0}, w).line({0, -r}, {0, r}, w).fill(ink);
            // Each side seam belongs to a circle centred outside the ball. On the left, -1.25r +
            // 0.95r puts its innermost point at x = -0.3r, and the right one mirrors it.
            cv.shape()
                .arc({-1.25f * r, 0}, 0.95f * r, -50, 50, w)
                .arc({1.25f * r, 0}, 0.95f * r, 130, 230, w)
                .fill(ink);
            break;
        }
        case 12: {  // tennis seams
            float w = 0.1f * r;
            cv.shape()
                .arc({-1.15f * r, 0}, 0.8f * r, -55, 55, w)
                .arc({1.15f * r, 0}, 0.8f * r, 125, 235, w)
                .fill(kWhite);
            break;
        }
        case 13:  // chick
            eye(cv, {-0.3f * r, -0.15f * r}, 0.12f * r);
            eye(cv, {0.3f * r, -0.15f * r}, 0.12f * r);
            cv.shape()
                .polygon({{-0.16f * r, 0.05f * r}, {0.16f * r, 0.05f * r}, {0, 0.3f * r}})
                .fill(palette::kOrange);
            cheeks(cv, r, rgb(255, 150, 130));
            // The tuft reaches up to -1.08r, so the clip trims its tip and the outline stays
            // round.
            cv.shape()
                .ellipse({-0.05f * r, -0.88f * r}, 0.08f * r, 0.2f * r)
                .ellipse({0.12f * r, -0.86f * r}, 0.07f * r, 0.16f * r)
                .fill(darken(c, 0.12f));
            break;
        case 14: {  // panda
            Rgba ink = rgb(60, 58, 72);
            // The ears extend to about 1.2r from the centre; the clip cuts them so they read as
            // patches on the disc instead of changing its outline.
            cv.shape()
                .circle({-0.62f * r, -0.66f * r}, 0.3f * r)
                .circle({0.62f * r, -0.66f * r}, 0.3f * r)
                .fill(ink);
            // Moving first and rotating second tilts the patch about its own centre. The restore
            // is needed before the other eye, whose offset is measured from the ball's centre.
            cv.save();
            cv.translate(-0.32f * r, -0.05f * r);
            cv.rotate(-30);
            cv.shape().ellipse({0, 0}, 0.2f * r, 0.15f * r).fill(ink);
            cv.restore();
            cv.save();
            cv.translate(0.32f * r, -0.05f * r);
            cv.rotate(30);
            cv.shape().ellipse({0, 0}, 0.2f * r, 0.15f * r).fill(ink);
            cv.restore();
            cv.shape()
                .circle({-0.3f * r, -0.07f * r}, 0.06f * r)
                .circle({0.3f * r, -0.07f * r}, 0.06f * r)
                .fill(kWhite);
            cv.shape().ellipse({0, 0.2f * r}, 0.1f * r, 0.07f * r).fill(ink);
            break;
        }
        case 15: {  // donut: dough, wavy icing, sprinkles, hole
            // Covers the whole body colour with dough; c comes back as the icing.
            cv.shape().circle({0, 0}, r).fill(rgb(232, 180, 120));
            std::vector<Vec2> icing;
            for (int i = 0; i < 96; ++i) {
                float t = 360.0f * float(i) / 96.0f;
                // The radius swings between 0.68r and 0.80r. The factor 8 gives eight waves per
                // turn, so 96 points put 12 on each wave.
                icing.push_back(direction(t) * (r * (0.74f + 0.06f * std::sin(t * kPi / 180.0f * 8))));
            }
            cv.shape().polygon(icing).fill(c);
            const Rgba sprinkle[4] = {kWhite, palette::kYellow, palette::kGem, palette::kGreen};
            for (int i = 0; i < 10; ++i) {
                float ang = 36.0f * float(i) + 10;
                Vec2 p = direction(ang) * (0.52f * r);
                // Tripling the angle turns each sprinkle 108 degrees from the one before, so they
                // look scattered while staying evenly spaced.
                Vec2 d = direction(ang * 3) * (0.07f * r);
                cv.shape().line(p - d, p + d, 0.07f * r).fill(sprinkle[i % 4]);
            }
            cv.shape().circle({0, 0}, 0.24f * r).fill(rgb(232, 180, 120));
            cv.shape().circle({0, 0}, 0.17f * r).fill(darken(c, 0.35f));
            break;
        }
        case 16: {  // moon and stars
            // The cutting circle is shifted right and up, which leaves a crescent that is thickest
            // at the lower left.
            cv.shape()
                .circle({-0.1f * r, 0}, 0.5f * r)
                .cut()
                .circle({0.12f * r, -0.14f * r}, 0.42f * r)
                .fill(a);
            cv.shape()
                .star({0.45f * r, 0.35f * r}, 0.14f * r, 0.06f * r, 4, 0)
                .star({0.5f * r, -0.45f * r}, 0.1f * r, 0.045f * r, 4, 0)
                .fill(a);
            break;
        }
        case 17: {  // blossom
            Shape s = cv.shape();
            // Neighbouring petal centres are about 0.42r apart and each petal is 0.26r in radius,
            // so they overlap. The yellow centre drawn afterwards hides the small gap in the
            // middle.
            for (int i = 0; i < 5; ++i)
                s.circle(direction(-90.0f + 72.0f * float(i)) * (0.36f * r), 0.26f * r);
            s.fill(a);
            cv.shape().circle({0, 0}, 0.2f * r).fill(palette::kYellow);
            break;
        }
        case 18: {  // kitty
            Rgba ink = darken(c, 0.5f);
            cv.shape()
                .polygon({{-0.85f * r, -0.3f * r}, {-0.7f * r, -r}, {-0.2f * r, -0.85f * r}})
                .polygon({{0.85f * r, -0.3f * r}, {0.7f * r, -r}, {0.2f * r, -0.85f * r}})
                .fill(darken(c, 0.18f));
            cv.shape()
                .polygon({{-0.72f * r, -0.42f * r}, {-0.64f * r, -0.82f * r}, {-0.36f * r, -0.74f * r}})
                .polygon({{0.72f * r, -0.42f * r}, {0.64f * r, -0.82f * r}, {0.36f * r, -0.74f * r}})
                .fill(a);
            eye(cv, {-0.3f * r, -0.08f * r}, 0.12f * r);
            eye(cv, {0.3f * r, -0.08f * r}, 0.12f * r);
            cv.shape()
                .polygon({{-0.08f * r, 0.12f * r}, {0.08f * r, 0.12f * r}, {0, 0.22f * r}})
                .fill(rgb(240, 110, 120));
            float w = 0.035f * r;
            cv.shape()
                .line({0.2f * r, 0.2f * r}, {0.7f * r, 0.12f * r}, w)
                .line({0.2f * r, 0.28f * r}, {0.7f * r, 0.34f * r}, w)
                .line({-0.2f * r, 0.2f * r}, {-0.7f * r, 0.12f * r}, w)
                .line({-0.2f * r, 0.28f * r}, {-0.7f * r, 0.34f * r}, w)
                .fill(ink);
            break;
        }
        case 19: {  // earth
            Shape s = cv.shape();
            s.ellipse({-0.4f * r, -0.35f * r}, 0.35f * r, 0.25f * r)
                .ellipse({-0.2f * r, -0.1f * r}, 0.2f * r, 0.28f * r);
            s.ellipse({0.45f * r, 0.25f * r}, 0.3f * r, 0.35f * r)
                .ellipse({0.2f * r, 0.55f * r}, 0.22f * r, 0.15f * r);
            s.ellipse({0.5f * r, -0.6f * r}, 0.18f * r, 0.1f * r);
            s.fill(a);
            break;
        }
        case 20: {  // candy stripes
            cv.save();
            cv.rotate(-35);
            Shape s = cv.shape();
            // Subtracting half the 0.24r width centres stripe i on x = i * 0.5r. The 4r length
            // keeps the stripe ends outside the disc after the rotation.
            for (int i = -4; i <= 4; ++i) s.rect(float(i) * 0.5f * r - 0.12f * r, -2 * r, 0.24f * r, 4 * r);
            s.fill(withAlpha(kWhite, 0.9f));
            cv.restore();
            break;
        }
        case 21: {  // orange segments
            cv.shape().circle({0, 0}, 0.7f * r).fill(a);
            Shape s = cv.shape();
            for (int i = 0; i < 8; ++i)
                s.line({0, 0}, direction(22.5f + 45.0f * float(i)) * (0.7f * r), 0.06f * r);
            s.fill(lighten(c, 0.55f));
            cv.shape().circle({0, 0}, 0.1f * r).fill(lighten(c, 0.55f));
            break;
        }
        case 22:  // bubble
            // Stopping at 0.92r leaves a thin ring of the body colour as the bubble's skin.
            cv.shape().circle({0, 0}, 0.92f * r).fill(lighten(c, 0.35f));
            cv.shape().arc({0, 0}, 0.68f * r, 200, 250, 0.12f * r).fill(withAlpha(kWhite, 0.85f));
            cv.shape().arc({0, 0}, 0.68f * r, 20, 60, 0.08f * r).fill(withAlpha(kWhite, 0.6f));
            break;
        case 23: {  // gem facets
            Vec2 top{0, -r}, tl{-0.95f * r, -0.3f * r}, tr{0.95f * r, -0.3f * r}, ml{-0.4f * r, -0.25f * r},
                mr{0.4f * r, -0.25f * r};
            // The lower-left facet has no polygon of its own: the plain body colour shows there,
            // between the lightened and darkened ones.
            cv.shape()
                .polygon({tl, {-0.3f * r, -r}, ml})
                .polygon({tr, {0.3f * r, -r}, mr})
                .fill(lighten(c, 0.35f));
            cv.shape().polygon({ml, mr, {0, r}}).fill(lighten(a, 0.2f));
            cv.shape().polygon({{-0.3f * r, -r}, {0.3f * r, -r}, mr, ml}).fill(lighten(c, 0.6f));
            cv.shape().polygon({mr, tr, {r, 0.2f * r}, {0, r}}).fill(darken(c, 0.12f));
            (void)top;
            break;
        }
        case 24: {  // rainbow bands
            const Rgba bands[] = {rgb(255, 112, 112), rgb(255, 170, 80), rgb(255, 214, 90),
                                  rgb(110, 210, 140), rgb(90, 170, 255), c};
            for (int i = 0; i < 6; ++i)
                cv.shape()
                    .rect(-r, -r + float(i) * (2 * r / 6.0f), 2 * r, 2 * r / 6.0f + 0.5f)
                    .fill(bands[i]);
            break;
        }
        default:
            break;
    }
}

}  // namespace

// Must equal the number of consecutive cases in pattern(), here 0 to 24. A case added without
// raising it is never reached, because ball() wraps by this value.
int ballStyleCount() {
    return 25;
}

// Draws about the current origin, so the caller positions the ball by translating first. Style
// numbers past the end wrap, so 25 draws style 0 and 27 draws style 2; a negative one that is not
// a multiple of 25 matches no case and gets no pattern.
void ball(Canvas& cv, int style, Rgba c, Rgba a, float r) {
    cv.shape().circle({0, 0}, r).fill(darken(c, 0.28f));
    cv.shape().circle({0, 0}, 0.9f * r).fill(c);
    // Set after the rim and body but before the pattern, so oversized pattern pieces cannot paint
    // over the rim.
    cv.shape().circle({0, 0}, 0.9f * r).clip();
    // Passing 0.9r makes the pattern's unit equal the clip radius: a dot of 0.15 there is 0.135r
    // of the whole ball.
    pattern(cv, style % ballStyleCount(), c, a, 0.9f * r);
    // Flat shade: the lower-right crescent left by an offset disc.
    cv.shape()
        .circle({0, 0}, 0.9f * r)
        .cut()
        .circle({-0.07f * r, -0.08f * r}, 0.86f * r)
        .fill(withAlpha(rgb(20, 10, 60), 0.14f));
    // Ends the clip so it does not carry over to whatever is drawn on this canvas next.
    cv.clearClip();
    cv.save();
    cv.translate(-0.42f * r, -0.46f * r);
    cv.rotate(-40);
    cv.shape().ellipse({0, 0}, 0.2f * r, 0.11f * r).fill(withAlpha(kWhite, 0.6f));
    cv.restore();
}

}  // namespace artgen::art
