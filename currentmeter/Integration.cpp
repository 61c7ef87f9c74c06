/*
 * Reduces the x/y points of a profile to one number, by sums over segments, fixed weights on
 * single points, or parabolas through neighbouring points. The functions share no state:
 * ProfileAppend fills the PROFILE, and an Asker carries the messages. Too few points give a
 * message and the result 0, so only the message tells this from a computed zero.
 */
#include "currentmeter/Integration.h"

#include "currentmeter/Float.h"

#include <cmath>

namespace {


bool TooFewForTrapez(const PROFILE& p, Asker& ask) {
    if (PointsOf(p) >= 2) return false;
    ask.Ask(u"Kann Trapez nicht berechnen! Zuwenige Punkte", u"", AskButtons::Ok);
    return true;
}

}  // namespace

void ProfileAppend(PROFILE& p, float x, float y) {
    // A full profile drops the point without a message. Nothing sorts x, so points must be
    // appended in the order of integration.
    if (p.count >= kProfilePoints) return;
    p.x[p.count] = x;
    p.y[p.count] = y;
    ++p.count;
}

float IntegratePower(const PROFILE& p, float e, Asker& ask) {
    if (TooFewForTrapez(p, ask)) return 0;
    const std::uint32_t n = PointsOf(p);
    float sum = 0;
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        float v = p.y[i + 1];
        // A negative base with a fractional exponent would make pow return NaN and spoil the whole
        // sum.
        if (v < 0) v = 0;
        const float power = Term(std::pow(static_cast<double>(v), static_cast<double>(e)));
        sum += Term((D(p.x[i + 1]) - D(p.x[i])) * D(power));
    }
    return sum;
}

float IntegrateTrapez(const PROFILE& p, Asker& ask) {
    if (TooFewForTrapez(p, ask)) return 0;
    const std::uint32_t n = PointsOf(p);
    float sum = 0;
    for (std::uint32_t i = 0; i + 1 < n; ++i)
        sum += Term((D(p.x[i + 1]) - D(p.x[i])) * (D(p.y[i + 1]) + D(p.y[i])) / 2);
    return sum;
}

float CalcIso3Point(const PROFILE& p, Asker& ask) {
    if (TooFewForTrapez(p, ask)) return 0;
    float a = Term(D(p.y[1]) + 2 * D(p.y[2]) + D(p.y[3]));
    a = Term(D(a) * 0.25);
    return Term(D(a) * D(p.x[4]));
}

float CalcIso2Point(const PROFILE& p, Asker& ask) {
    if (TooFewForTrapez(p, ask)) return 0;
    return Term((0.5 * D(p.y[1]) + 0.5 * D(p.y[2])) * D(p.x[3]));
}

float CalcKreps2Point(const PROFILE& p, Asker& ask) {
    if (TooFewForTrapez(p, ask)) return 0;
    constexpr double kUpper = D(0.31f), kLower = D(0.634f);
    return Term((kUpper * D(p.y[1]) + kLower * D(p.y[2])) * D(p.x[3]));
}

float IntegrateSimpson(const PROFILE& p, Asker& ask) {
    const std::uint32_t n = PointsOf(p);
    if (n < 3) {
        ask.Ask(u"Kann Abfluss nicht berechnen! Zuwenige Vertikale Punkte", u"", AskButtons::Ok);
        return 0;
    }
    // X(k), Y(k): point k counted from 1
    auto X = [&](std::uint32_t k) { return D(p.x[k - 1]); };
    auto Y = [&](std::uint32_t k) { return D(p.y[k - 1]); };
    if (n == 3) {
        const float t1 = Term((-3 * X(1) + 4 * X(2) - X(3)) * Y(1));
        const float t2 = Term((-4 * X(1) + 4 * X(3)) * Y(2));
        const float t3 = Term((X(1) - 4 * X(2) + 3 * X(3)) * Y(3));
        return Term((D(t1) + D(t2) + D(t3)) / 6);
    }
    // From four points on, a parabola through each three neighbours covers both their segments, so
    // inner segments count twice and the two outer ones once. For x 0, 1, 2, 3 and y all 1 this
    // part gives 24 / 6 = 4.
    const float m1 = Term((-3 * X(1) + 4 * X(2) - X(3)) * Y(1));
    const float m2 = Term((-4 * X(1) - 3 * X(2) + 8 * X(3) - X(4)) * Y(2));
    const float m3 = Term((X(n - 3) - 8 * X(n - 2) + 3 * X(n - 1) + 4 * X(n)) * Y(n - 1));
    const float m4 = Term((X(n - 2) - 4 * X(n - 1) + 3 * X(n)) * Y(n));
    float main = Term(D(m1) + D(m2) + D(m3) + D(m4));
    for (std::uint32_t i = 3; i + 2 <= n; ++i)
        main += Term((X(i - 2) - 8 * X(i - 1) + 8 * X(i + 1) - X(i + 2)) * Y(i));
    main = Term(D(main) / 6);

    // Adds the first and last segments once more, so that halving the total counts each segment
    // once: in the same example 24 / 12 = 2, and (4 + 2) / 2 = 3, the full width.
    const float e1 = Term((-6 * X(1) + 7 * X(2) - X(3)) * Y(1));
    const float e2 = Term((-7 * X(1) + 6 * X(2) + X(3)) * Y(2));
    const float e3 = Term((X(1) - X(2)) * Y(3));
    const float e4 = Term((X(n - 1) - X(n)) * Y(n - 2));
    const float e5 = Term((-X(n - 2) - 6 * X(n - 1) + 7 * X(n)) * Y(n - 1));
    const float e6 = Term((X(n - 2) - 7 * X(n - 1) + 6 * X(n)) * Y(n));
    float end = Term(D(e1) + D(e2) + D(e3) + D(e4) + D(e5) + D(e6));
    end = Term(D(end) / 12);
    return Term((D(main) + D(end)) / 2);
}
