// The characters of keys as the keyboard gives them: keysyms of every
// Russian letter, Latin-1 and code-point keysyms become their code points,
// and the receiver in front of the game gives each key press of a pump the
// character seen for it, in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "game/graphics/X11KeyText.h"

namespace {

using grelk::keysymToCodePoint;

TEST(X11KeyText, KeysymsBecomeTheirCodePoints) {
  struct Case {
    unsigned long keysym;
    std::uint32_t codePoint;
  };
  const Case cases[] = {
      {0x61, U'a'},       {0x5a, U'Z'},       {0x20, U' '},       {0xe9, 0xe9},       {0x6c1, U'а'},
      {0x6e1, U'А'},      {0x6d1, U'я'},      {0x6f1, U'Я'},      {0x6c0, U'ю'},      {0x6ff, U'Ъ'},
      {0x6a3, U'ё'},      {0x6b3, U'Ё'},      {0x1000451, U'ё'},  {0x10020ac, 0x20ac},
      // Keys that give no text.
      {0xff0d, 0},        {0xffbe, 0},        {0xff51, 0},        {0x0, 0},           {0x1000000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(keysymToCodePoint(c.keysym), c.codePoint) << std::hex << c.keysym;
}

TEST(X11KeyText, TheCyrillicKeysymsGiveTheWholeRussianAlphabetInBothCases) {
  std::set<std::uint32_t> letters;
  for (unsigned long keysym = 0x6c0; keysym <= 0x6ff; ++keysym) letters.insert(keysymToCodePoint(keysym));
  letters.insert(keysymToCodePoint(0x6a3));
  letters.insert(keysymToCodePoint(0x6b3));
  std::set<std::uint32_t> alphabet{0x0401, 0x0451};
  for (std::uint32_t point = 0x0410; point <= 0x044f; ++point) alphabet.insert(point);
  EXPECT_EQ(letters, alphabet);
}

class RecordingReceiver : public irr::IEventReceiver {
 public:
  bool OnEvent(const irr::SEvent& event) override {
    if (event.EventType != irr::EET_KEY_INPUT_EVENT) return false;
    chars.push_back(static_cast<std::uint32_t>(event.KeyInput.Char));
    keys.push_back(static_cast<int>(event.KeyInput.Key));
    return false;
  }
  std::vector<std::uint32_t> chars;
  std::vector<int> keys;
};

irr::SEvent keyEvent(bool down, wchar_t engineChar, int key = irr::KEY_KEY_A) {
  irr::SEvent event;
  event.EventType = irr::EET_KEY_INPUT_EVENT;
  event.KeyInput.Key = static_cast<irr::EKEY_CODE>(key);
  event.KeyInput.PressedDown = down;
  event.KeyInput.Shift = false;
  event.KeyInput.Control = false;
  event.KeyInput.Char = engineChar;
  return event;
}

TEST(X11KeyText, EachPressOfThePumpGetsTheCharacterSeenForIt) {
  RecordingReceiver game;
  grelk::X11KeyText text;
  grelk::KeyTextReceiver front(&game, text);
  // "ф", Return (no text: the engine's character stays), "d".
  text.seen({U'ф', 38});
  text.seen({0, 36});
  text.seen({U'd', 40});
  // The engine read the UTF-8 bytes of "ф" as one number.
  front.OnEvent(keyEvent(true, static_cast<wchar_t>(0x84d1)));
  front.OnEvent(keyEvent(false, 0));
  front.OnEvent(keyEvent(true, L'\r'));
  front.OnEvent(keyEvent(true, L'd'));
  // A press the peek did not see keeps what the engine gave.
  front.OnEvent(keyEvent(true, L'q'));
  EXPECT_EQ(game.chars, (std::vector<std::uint32_t>{U'ф', 0, U'\r', U'd', U'q'}));

  // What a pump left untaken belongs to no later press.
  text.seen({U'ж', 39});
  text.clear();
  front.OnEvent(keyEvent(true, 0));
  EXPECT_EQ(game.chars.back(), 0u);
}

TEST(X11KeyText, ALetterTheEngineDoesNotKnowIsTextWithoutAKeyCode) {
  RecordingReceiver game;
  grelk::X11KeyText text;
  grelk::KeyTextReceiver front(&game, text);
  // "с" on keycode 8, which the engine passes on as its own code 8
  // (Backspace); "в" on keycode 40 (Down); a Latin "w" of a second layout
  // group, which the engine knows (its W, not the keycode 25).
  text.seen({U'с', 8});
  text.seen({U'в', 40});
  text.seen({U'w', 25});
  front.OnEvent(keyEvent(true, 0, 8));
  front.OnEvent(keyEvent(true, 0, 40));
  front.OnEvent(keyEvent(true, L'w', irr::KEY_KEY_W));
  // Its release keeps the engine's code: the press was nobody's key.
  front.OnEvent(keyEvent(false, 0, 8));
  EXPECT_EQ(game.chars, (std::vector<std::uint32_t>{U'с', U'в', U'w', 0}));
  EXPECT_EQ(game.keys, (std::vector<int>{irr::KEY_KEY_CODES_COUNT, irr::KEY_KEY_CODES_COUNT, irr::KEY_KEY_W, 8}));
}

TEST(X11KeyText, WithoutADisplayNothingIsSeen) {
  grelk::X11KeyText text;
  text.peek(nullptr);
  EXPECT_EQ(text.takeNext().codePoint, 0u);
}

}  // namespace
