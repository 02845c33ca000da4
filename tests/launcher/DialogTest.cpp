/*
 * Runs the text wrapping and the language and agreement dialogs without a window. A font of equal
 * boxes makes text sizes easy to work out. The tests build a form from content and that font, feed
 * it key and mouse events, and read back the list, the text view or the form's result, which stays
 * 0 until the user has decided. One test also draws into a pixel canvas to see what lies on top.
 * Events have to come in the order a user makes them, since focus, an open list and a held button
 * carry over from one to the next.
 */
#include "dialogs/DialogDropList.h"
#include "dialogs/DialogLayouts.h"
#include "dialogs/DialogTextView.h"

#include <gtest/gtest.h>

using namespace KOLVO;

namespace {

// Every glyph a 6 x 10 box on an advance of 8; blanks are empty.
class BoxGlyphs : public GlyphSource {
public:
    // The coverage has one entry for each of the 6 * 10 pixels, all opaque. The blank sets only
    // the advance, so it takes up room in a line without drawing.
    BoxGlyphs()
    {
        m_box.width = 6;
        m_box.height = 10;
        m_box.top = 10;
        m_box.advance = 8;
        m_box.coverage.assign(60, 255);
        m_blank.advance = 8;
    }
    int Ascent() const override { return 10; }
    int LineHeight() const override { return 12; }
    // Hands out references to members, so a glyph is valid only as long as this source.
    const DialogGlyph& Glyph(char32_t c) override { return c == U' ' || c == U'\t' ? m_blank : m_box; }

private:
    DialogGlyph m_box;
    DialogGlyph m_blank;
};

// Converts to code points, wraps, and turns each line back into a narrow string for comparing.
// Each code point becomes a single char on the way back, so the text has to be ASCII.
std::vector<std::string> Wrap(const char* text, int width)
{
    BoxGlyphs glyphs;
    std::vector<std::string> out;
    for (const std::u32string& line : WrapText(CodePoints(String(text)), width, glyphs))
        out.push_back(String::FromUtf8(std::string(line.begin(), line.end())).ToUtf8());
    return out;
}

// Labels and keys run in parallel: entry 0 is "Language A" with key "A". Letters limit count to
// 26.
ListDialogContent Languages(int count)
{
    ListDialogContent content;
    content.caption = u"Title";
    content.prompt = u"Choose the language";
    content.okText = u"OK";
    content.cancelText = u"Cancel";
    for (int i = 0; i < count; ++i) {
        content.labels.push_back(String(u"Language ") + String(1, char16_t(u'A' + i)));
        content.keys.push_back(String(1, char16_t(u'A' + i)));
    }
    return content;
}

DialogKeyEvent Key(DialogKey key, bool shift = false, bool alt = false)
{
    return { key, shift, alt };
}

// Presses and lets go at the middle of the rectangle. Both halves are needed, because a button
// acts on the release.
void Click(DialogForm& form, const DialogRect& rect)
{
    int x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
    form.OnMouseDown(x, y);
    form.OnMouseUp(x, y);
}

} // namespace

// "ab cd" is exactly 40 pixels and still fits, while "ab cd ef" would need 64. The blanks at a
// break vanish however many there are. A carriage return, or two, before a line feed belongs to
// the same break. An empty text still gives one empty line.
TEST(DialogText, WrapsAtBlanksAndBreaksLongWords)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        int width;
        Lines lines;
    };
    // 8 pixels a character: a width of 40 holds five.
    const Case cases[] = {
        { "ab cd ef", 40, { "ab cd", "ef" } },
        { "abcdefghijkl", 40, { "abcde", "fghij", "kl" } },
        { "ab    cd", 40, { "ab", "cd" } },
        { "ab\ncd\r\nef\r\r\ngh", 40, { "ab", "cd", "ef", "gh" } },
        { "ab\n\ncd", 40, { "ab", "", "cd" } },
        { "", 40, { "" } },
        // A width narrower than one character still makes progress.
        { "abc", 3, { "a", "b", "c" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.text;
}

TEST(DialogText, CodePointsJoinSurrogatePairs)
{
    // 0xD83D and 0xDE00 combine as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The 0xDC00 after them
    // has no partner and becomes the replacement character. The closing 0 ends the string.
    const char16_t text[] = { u'a', 0xD83D, 0xDE00, 0xDC00, 0 };
    EXPECT_EQ(CodePoints(String(text)), std::u32string({ U'a', char32_t(0x1F600), char32_t(0xFFFD) }));
}

// The focus starts in the list, and Tab goes on to OK and then Cancel; Shift+Tab goes straight
// back round to Cancel. Up and Down stop at the ends, so three times Down from entry 1 of three
// stays at 2. While the list is open, Enter takes the highlighted entry and Escape returns to the
// earlier one; both close only the list, so the form needs another key to end.
TEST(LanguageDialog, KeyboardChoosesAndEnds)
{
    BoxGlyphs glyphs;
    struct Case {
        std::vector<DialogKeyEvent> keys;
        int result;
        int selection;
    };
    const Case cases[] = {
        { { Key(DialogKey::Enter) }, DialogForm::kOk, 1 },
        { { Key(DialogKey::Down), Key(DialogKey::Enter) }, DialogForm::kOk, 2 },
        { { Key(DialogKey::Down), Key(DialogKey::Down), Key(DialogKey::Down), Key(DialogKey::Enter) }, DialogForm::kOk,
            2 },
        { { Key(DialogKey::Up), Key(DialogKey::Up), Key(DialogKey::Escape) }, DialogForm::kCancel, 0 },
        { { Key(DialogKey::Home), Key(DialogKey::Tab), Key(DialogKey::Space) }, DialogForm::kOk, 0 },
        // Tab twice reaches Cancel, where Enter presses it.
        { { Key(DialogKey::Tab), Key(DialogKey::Tab), Key(DialogKey::Enter) }, DialogForm::kCancel, 1 },
        { { Key(DialogKey::Tab, true), Key(DialogKey::Space) }, DialogForm::kCancel, 1 },
        // Arrows move between the buttons.
        { { Key(DialogKey::Tab), Key(DialogKey::Right), Key(DialogKey::Space) }, DialogForm::kCancel, 1 },
        // The open list takes Enter and Escape for itself.
        { { Key(DialogKey::Down, false, true), Key(DialogKey::Up), Key(DialogKey::Enter) }, 0, 0 },
        { { Key(DialogKey::F4), Key(DialogKey::Down), Key(DialogKey::Escape), Key(DialogKey::Enter) }, DialogForm::kOk,
            1 },
        { { Key(DialogKey::F4), Key(DialogKey::End), Key(DialogKey::Enter), Key(DialogKey::Enter) }, DialogForm::kOk,
            2 },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A new form for each case, since the result, selection and focus of the last one would
        // carry over. Entry 1 is chosen at first, so that both Up and Down can move.
        LanguageForm built = BuildLanguageForm(Languages(3), 1, glyphs);
        for (const DialogKeyEvent& key : cases[i].keys)
            built.form->OnKey(key);
        EXPECT_EQ(built.form->Result(), cases[i].result) << "case " << i;
        EXPECT_EQ(built.list->Selection(), cases[i].selection) << "case " << i;
    }
}

TEST(LanguageDialog, MouseOpensTheListAndPicks)
{
    BoxGlyphs glyphs;
    DialogUnits du(glyphs);
    // -1 opens the form with no entry chosen.
    LanguageForm built = BuildLanguageForm(Languages(6), -1, glyphs);
    DialogForm& form = *built.form;
    DialogDropList& list = *built.list;
    // The form does not hand out its buttons, so their places are repeated here in dialog units
    // and have to match the layout.
    DialogRect ok = du.Rect(39, 58, 50, 14);
    DialogRect cancel = du.Rect(93, 58, 50, 14);

    Click(form, list.Rect());
    ASSERT_TRUE(list.IsOpen());
    DialogRect rows = list.ListRect();
    // The list stays inside the dialog and scrolls what does not fit.
    EXPECT_LE(rows.Bottom(), form.Height());
    // A row is 12 + 2 = 14 pixels high. The list has a frame of one pixel above and below, hence
    // the 2 taken off its height.
    int rowHeight = glyphs.LineHeight() + 2;
    int visible = (rows.height - 2) / rowHeight;
    // Two rows are needed to pick the second one, and fewer than six so that there is something to
    // scroll.
    ASSERT_GE(visible, 2);
    ASSERT_LT(visible, 6);
    // Hovering follows the pointer; releasing on a row picks it.
    form.OnMouseMove(rows.x + 5, rows.y + 1 + rowHeight + 3);
    // The point is 18 pixels below the top of the list; less the frame, 17 / 14 gives row 1.
    form.OnMouseDown(rows.x + 5, rows.y + 1 + rowHeight + 3);
    form.OnMouseUp(rows.x + 5, rows.y + 1 + rowHeight + 3);
    EXPECT_FALSE(list.IsOpen());
    EXPECT_EQ(list.Selection(), 1);

    // The wheel scrolls the open list to its last entry.
    Click(form, list.Rect());
    // Ten notches are more than the list has, and it stops at its end. The bottom row, just above
    // the frame, is then entry 5.
    form.OnWheel(rows.x + 5, rows.y + 5, -10);
    Click(form, { rows.x, rows.Bottom() - rowHeight - 1, rows.width, rowHeight });
    EXPECT_EQ(list.Selection(), 5);

    // A press outside the open list closes it without choosing; the OK
    // button under the list is not pressed.
    Click(form, list.Rect());
    ASSERT_TRUE(list.IsOpen());
    // A corner of the dialog, away from the list and its field.
    form.OnMouseDown(2, 2);
    EXPECT_FALSE(list.IsOpen());
    EXPECT_EQ(form.Result(), 0);

    // Pressing Cancel and letting go outside it does nothing.
    form.OnMouseDown(cancel.x + 5, cancel.y + 5);
    // Twenty pixels to the left is off the button, so the release no longer counts as a press of
    // it.
    form.OnMouseMove(cancel.x - 20, cancel.y + 5);
    form.OnMouseUp(cancel.x - 20, cancel.y + 5);
    EXPECT_EQ(form.Result(), 0);
    // The press given up before leaves nothing behind that would disturb this one.
    Click(form, ok);
    EXPECT_EQ(form.Result(), DialogForm::kOk);
    EXPECT_EQ(list.Selection(), 5);
}

TEST(LanguageDialog, OpenListIsDrawnOverTheButtons)
{
    BoxGlyphs glyphs;
    DialogUnits du(glyphs);
    LanguageForm built = BuildLanguageForm(Languages(6), 0, glyphs);
    PixelCanvas canvas(built.form->Width(), built.form->Height(), glyphs);
    DialogRect ok = du.Rect(39, 58, 50, 14);
    built.form->Draw(canvas);
    // Three pixels in is past the button's border and before its caption, so it shows the plain
    // face.
    EXPECT_EQ(canvas.Pixel(ok.x + 3, ok.y + 3), DialogColours::kFace);
    built.form->OnKey(Key(DialogKey::F4));
    ASSERT_TRUE(built.form->NeedsDrawing());
    built.form->Draw(canvas);
    DialogRect rows = built.list->ListRect();
    // Without this overlap the check below would say nothing about which of the two is drawn last.
    ASSERT_TRUE(rows.Contains(ok.x + 3, ok.y + 3));
    DialogColour under = canvas.Pixel(ok.x + 3, ok.y + 3);
    EXPECT_TRUE(under == DialogColours::kWindow || under == DialogColours::kSelection) << std::hex << under;
    // The highlighted entry shows in the selection colour.
    EXPECT_EQ(canvas.Pixel(rows.x + 2, rows.y + 2), DialogColours::kSelection);
}

TEST(AgreementDialog, TextScrollsByKeyWheelAndScrollBar)
{
    BoxGlyphs glyphs;
    TextDialogContent content;
    content.acceptText = u"Accept";
    content.declineText = u"Decline";
    String text;
    // The text ends in a line break, which may add an empty line, so the count below is only
    // bounded from below.
    for (int i = 0; i < 100; ++i)
        text += String(u"Line ") + String().AppendInt(i) + u"\r\n";
    content.text = text;
    AgreementForm built = BuildAgreementForm(content, glyphs);
    DialogForm& form = *built.form;
    DialogTextView& view = *built.text;
    ASSERT_GE(view.LineCount(), 100);
    int page = view.VisibleLines();
    ASSERT_GT(page, 2);

    form.OnKey(Key(DialogKey::Down));
    EXPECT_EQ(view.TopLine(), 1);
    form.OnKey(Key(DialogKey::PageDown));
    EXPECT_EQ(view.TopLine(), 1 + page - 1);
    form.OnKey(Key(DialogKey::End));
    EXPECT_EQ(view.TopLine(), view.MaxTop());
    EXPECT_EQ(view.MaxTop(), view.LineCount() - page);
    form.OnKey(Key(DialogKey::Down));
    EXPECT_EQ(view.TopLine(), view.MaxTop());
    form.OnKey(Key(DialogKey::Home));
    EXPECT_EQ(view.TopLine(), 0);

    DialogRect field = view.Rect();
    form.OnWheel(field.x + 10, field.y + 10, -2);
    // Each notch scrolls three lines.
    EXPECT_EQ(view.TopLine(), 6);
    Click(form, view.DownArrowRect());
    EXPECT_EQ(view.TopLine(), 7);
    Click(form, view.UpArrowRect());
    EXPECT_EQ(view.TopLine(), 6);
    // The track below the thumb pages down.
    DialogRect thumb = view.ThumbRect();
    // One pixel high and just under the thumb, so the click lands in the track.
    Click(form, { thumb.x, thumb.Bottom() + 2, thumb.width, 1 });
    EXPECT_EQ(view.TopLine(), 6 + page - 1);
    // Dragging the thumb to the bottom of the track shows the end.
    thumb = view.ThumbRect();
    // The grip is one pixel below the thumb's top. The pointer then goes 50 pixels beyond the
    // track, and the view stops at its last position.
    form.OnMouseDown(thumb.x + 2, thumb.y + 1);
    form.OnMouseMove(thumb.x + 2, view.DownArrowRect().y + 50);
    form.OnMouseUp(thumb.x + 2, view.DownArrowRect().y + 50);
    EXPECT_EQ(view.TopLine(), view.MaxTop());
    // The thumb has moved, so its height is read again; its column stays the same.
    form.OnMouseDown(thumb.x + 2, view.ThumbRect().y + 1);
    form.OnMouseMove(thumb.x + 2, 0);
    form.OnMouseUp(thumb.x + 2, 0);
    EXPECT_EQ(view.TopLine(), 0);
    // No scrolling, by key or mouse, may end the dialog.
    EXPECT_EQ(form.Result(), 0);
}

// The focus starts in the text; one Tab reaches Accept and two reach Decline. Closing the window
// counts as declining.
TEST(AgreementDialog, AcceptDeclineAndClose)
{
    BoxGlyphs glyphs;
    TextDialogContent content;
    content.text = u"Short";
    struct Case {
        std::vector<DialogKeyEvent> keys;
        bool close;
        int result;
    };
    const Case cases[] = {
        // Enter in the text presses the default button, Accept.
        { { Key(DialogKey::Enter) }, false, DialogForm::kOk },
        { { Key(DialogKey::Escape) }, false, DialogForm::kCancel },
        { { Key(DialogKey::Tab), Key(DialogKey::Tab), Key(DialogKey::Space) }, false, DialogForm::kCancel },
        { { Key(DialogKey::Tab), Key(DialogKey::Space) }, false, DialogForm::kOk },
        { {}, true, DialogForm::kCancel },
    };
    for (const Case& c : cases) {
        AgreementForm built = BuildAgreementForm(content, glyphs);
        for (const DialogKeyEvent& key : c.keys)
            built.form->OnKey(key);
        if (c.close)
            built.form->OnClose();
        EXPECT_EQ(built.form->Result(), c.result);
        // A short text has no thumb and does not scroll.
        EXPECT_TRUE(built.text->ThumbRect().IsEmpty());
    }
}
