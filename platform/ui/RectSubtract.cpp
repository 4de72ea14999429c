/*
 * Cuts the holes out of the area one at a time, splitting each remaining piece around the hole.
 */
#include "platform/ui/RectSubtract.h"

std::vector<TRect> SubtractRects(const TRect& area, const std::vector<TRect>& holes)
{
    std::vector<TRect> pieces;
    if (!area.IsEmpty()) pieces.push_back(area);
    for (const TRect& hole : holes) {
        std::vector<TRect> next;
        for (const TRect& p : pieces) {
            const TRect cut = IntersectRect(p, hole);
            if (cut.IsEmpty()) {
                next.push_back(p);
                continue;
            }
            // Up to four bands around the cut: above, below, left and right of it.
            if (cut.Top > p.Top) next.push_back(Rect(p.Left, p.Top, p.Right, cut.Top));
            if (cut.Bottom < p.Bottom) next.push_back(Rect(p.Left, cut.Bottom, p.Right, p.Bottom));
            if (cut.Left > p.Left) next.push_back(Rect(p.Left, cut.Top, cut.Left, cut.Bottom));
            if (cut.Right < p.Right) next.push_back(Rect(cut.Right, cut.Top, p.Right, cut.Bottom));
        }
        pieces = std::move(next);
    }
    return pieces;
}
