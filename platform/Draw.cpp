// The recording context: what tests read of a paint or a print job.
#include "platform/Draw.h"

#include <algorithm>
#include <cstdlib>

RecordingContext::RecordingContext(Size device, int dpi) : device_(device), dpi_(dpi) {}

// Copies the drawing state in force now into the operation, so later setter calls do not change
// what was recorded. The origin is not copied: points stay as the caller gave them.
DrawOp RecordingContext::Op(DrawOp::Kind k) const {
    DrawOp op{k, {}, {}, pen_, brush_, font_, textColor_, backColor_, backMode_, align_, mapping_, page_};
    return op;
}

void RecordingContext::LineTo(int x, int y) {
    DrawOp op = Op(DrawOp::LINE);
    op.points = {cur_, {x, y}};
    ops_.push_back(std::move(op));
    // The end becomes the next start, so successive calls chain without a MoveTo.
    cur_ = {x, y};
}

void RecordingContext::Polyline(const Point* pts, int count) {
    DrawOp op = Op(DrawOp::POLYLINE);
    // A negative count records an operation without points. The current point does not move.
    op.points.assign(pts, pts + std::max(count, 0));
    ops_.push_back(std::move(op));
}

void RecordingContext::Rectangle(int left, int top, int right, int bottom) {
    DrawOp op = Op(DrawOp::RECTANGLE);
    op.points = {{left, top}, {right, bottom}};
    ops_.push_back(std::move(op));
}

void RecordingContext::Ellipse(int left, int top, int right, int bottom) {
    DrawOp op = Op(DrawOp::ELLIPSE);
    op.points = {{left, top}, {right, bottom}};
    ops_.push_back(std::move(op));
}

void RecordingContext::FillRect(const Rect& r, COLORREF c) {
    DrawOp op = Op(DrawOp::FILL);
    op.points = {{r.left, r.top}, {r.right, r.bottom}};
    // The fill colour replaces the brush in this record only; brush_ stays selected for later
    // shapes.
    op.brush = Brush{c, false};
    ops_.push_back(std::move(op));
}

void RecordingContext::TextOut(int x, int y, std::u16string_view text) {
    DrawOp op = Op(DrawOp::TEXT);
    op.points = {{x, y}};
    op.text = std::u16string(text);
    ops_.push_back(std::move(op));
}

Size RecordingContext::TextExtent(std::u16string_view text) {
    int h = font_.height == 0 ? 13 : std::abs(font_.height);
    // Multiplies before dividing to keep the precision: 10 characters at height -26 give 10 * 26 *
    // 6 / 13 = 120 wide and 26 high.
    return {static_cast<int>(text.size()) * h * 6 / 13, h};
}

std::size_t RecordingContext::Count(DrawOp::Kind k) const {
    std::size_t n = 0;
    for (const DrawOp& op : ops_) n += op.kind == k;
    return n;
}

// The pointers lead into ops_, so the next recorded operation or Clear can invalidate them. An
// empty part matches every text operation.
std::vector<const DrawOp*> RecordingContext::Texts(std::u16string_view part) const {
    std::vector<const DrawOp*> out;
    for (const DrawOp& op : ops_)
        if (op.kind == DrawOp::TEXT && op.text.find(part) != std::u16string::npos) out.push_back(&op);
    return out;
}
