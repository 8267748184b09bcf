#pragma once
// The file choosers' splitter between the folder tree and the file list, dragged by the test:
// it keeps 795 twips from the left and 1500 from the frame at its right, a drag to 1000 twips
// narrows the tree and moves the list after it, and with the button up a move does nothing.
#include "common/ui/uikit.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// Checks the splitter of chooser `d` (picSplit, Dir1, ListView1[0]) against `rightFrame`; leaves
// it at 1000 twips.
template <class D>
void expectSplitterLimits(D& d, const QWidget& rightFrame)
{
    using uikit::tw;
    const int start = d.picSplit->x();
    d.picSplit_MouseDown();
    d.picSplit_MouseMove(tw(795) - start - 1);
    EXPECT_EQ(d.picSplit->x(), start);
    d.picSplit_MouseMove(rightFrame.x() - tw(1500) - start + 1);
    EXPECT_EQ(d.picSplit->x(), start);
    d.picSplit_MouseMove(tw(1000) - start);
    EXPECT_EQ(d.picSplit->x(), tw(1000));
    EXPECT_EQ(d.Dir1->width(), tw(1000) - d.Dir1->x());
    EXPECT_EQ(d.ListView1[0]->x(), tw(1000) + d.picSplit->width());
    d.picSplit_MouseUp();
    d.picSplit_MouseMove(50);
    EXPECT_EQ(d.picSplit->x(), tw(1000));
}

} // namespace testsupport
