/*
 * Places the measuring points of a vertical and writes their depths straight into it. The highest
 * and lowest positions of the meter's centre are worked out once, and the chosen method then sets
 * its points by shares of that span or of the whole water depth. The point count changes when the
 * meter does not fit or when METHOD_LHG5 has to narrow its gaps; otherwise it stays as given.
 */
#include "currentmeter/PointDepths.h"

#include "currentmeter/Float.h"

namespace {

// depth := d/2 + share x span, with the product held as a float
void SetShares(VERTICAL& v, float half, float span, const double (&shares)[5]) {
    for (int i = 0; i < 5; ++i) v.depth[i] = Term(D(half) + D(Term(shares[i] * D(span))));
}

// The Kreps point: 0.62 of the depth below the meter's centre.
float KrepsDepth(float half, float waterDepth) {
    return Term(D(half) + D(Term(0.62 * D(waterDepth - half))));
}

}  // namespace

int CalcPointDepths(VERTICAL& v, const FLUEGELMEAS& m, Asker& ask) {
    const float T = m.startLevel - v.bedLevel;
    const float d = v.calibration.diameter;
    const float f = v.footDistance;
    std::uint32_t n = PointsOf(v);
    // Cleared before the checks, so an unknown method or a meter that does not fit leaves zeros,
    // not earlier depths.
    for (std::uint32_t i = 0; i < n; ++i) v.depth[i] = 0;
    if (v.method < METHOD_LHG5 || v.method > METHOD_KREPS2) return 1;
    if (d > T) {
        v.pointCount = 1;  // the meter does not fit: one point at the surface
        return 1;
    }
    const float half = d / 2;
    const float span = T - (half + f);  // meter centre below the surface down to f above the bed
    switch (v.method) {
    case METHOD_LHG5: {
        // outer gaps F, inner gaps 1.5 F
        float K = Term(1.5 * (static_cast<double>(n) - 3) + 2);
        // K is the span in units of F: two outer gaps and n - 3 inner ones of 1.5, so five points
        // give 5. A span of 3.0 m then has F = 0.6; a sixth point makes K 6.5 and F about 0.46.
        float F = span / K;
        if (F > 0.5f) {
            ask.Ask(u"Differenz zwischen zwei Punkten > 0.5m resp. > 0.8m!\r\nEs werden zusätzliche Punkte eingefügt!",
                    u"y-Positionen", AskButtons::Ok);
            // Runs whatever the answer was, and stops at kVerticalPoints even if F is still above
            // 0.5.
            while (F > 0.5f && n < kVerticalPoints) {
                ++n;
                K += 1.5f;
                F = span / K;
            }
            v.pointCount = n;
        }
        if (n == 5) {
            SetShares(v, half, span, {0, 0.2, 0.5, 0.8, 1.0});
        } else if (n > 5) {
            v.depth[0] = half;
            v.depth[n - 1] = half + span;
            v.depth[1] = v.depth[0] + F;
            v.depth[n - 2] = v.depth[n - 1] - F;
            const float inner = 1.5f * F;
            // Ends before slot n - 2, which was already set from the bottom up.
            for (std::uint32_t i = 2; i + 3 <= n; ++i) v.depth[i] = v.depth[i - 1] + inner;
        }
        break;
    }
    case METHOD_LHG5_KREPS:
        SetShares(v, half, span, {0, 0.2, 0.5, 0.8, 1.0});
        v.depth[5] = KrepsDepth(half, T);
        break;
    case METHOD_ISO5:
        SetShares(v, half, span, {0, 0.3, 0.6, 0.8, 1.0});
        break;
    case METHOD_ISO3:
        v.depth[0] = Term(0.2 * D(T));
        v.depth[1] = Term(0.6 * D(T));
        v.depth[2] = Term(0.8 * D(T));
        break;
    case METHOD_ISO2:
        v.depth[0] = Term(0.2 * D(T));
        v.depth[1] = Term(0.8 * D(T));
        break;
    case METHOD_KREPS2:
        v.depth[0] = half;
        v.depth[1] = KrepsDepth(half, T);
        break;
    default: break;
    }
    return 1;
}

int CalcPointDepths(Asker& ask) { return CalcPointDepths(g_Vertical, g_FluegelMeas, ask); }
