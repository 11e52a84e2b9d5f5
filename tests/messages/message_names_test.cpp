// Code names its messages: outside framework/messages/ no file spells a
// message as a family template with a number (a family or the plain template
// followed by an id, as in `Family<id>` or `Message<id, flags>`); it writes
// the name that the catalogue declares next to the type. Only the catalogue
// itself defines what a number means.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/SourceTree.h"

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Blanks between the parts of a spelling; a spelling may span lines.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The 1-based lines where a text spells a message family with a number: an
// identifier ending in "Message" or "Message_base", then '<', a decimal
// number (an unsigned suffix allowed) and ',' or '>', with blanks and line
// breaks allowed between. Template definitions (`<N`, `<ID, FLAGS>`) and
// names are not spellings. A hit is counted on the line of its identifier.
std::vector<std::size_t> numberedSpellingLines(const std::string& text) {
  std::vector<std::size_t> lines;
  std::size_t line = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    if (!isWordChar(text[at])) {
      if (text[at] == '\n') ++line;
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < text.size() && isWordChar(text[at])) ++at;
    const std::string word = text.substr(start, at - start);
    if (!endsWith(word, "Message") && !endsWith(word, "Message_base")) continue;
    std::size_t next = at;
    while (next < text.size() && isBlank(text[next])) ++next;
    if (next == text.size() || text[next] != '<') continue;
    ++next;
    while (next < text.size() && isBlank(text[next])) ++next;
    const std::size_t digits = next;
    while (next < text.size() && std::isdigit(static_cast<unsigned char>(text[next])) != 0) ++next;
    if (next == digits) continue;
    if (next < text.size() && (text[next] == 'u' || text[next] == 'U')) ++next;
    while (next < text.size() && isBlank(text[next])) ++next;
    if (next < text.size() && (text[next] == ',' || text[next] == '>')) lines.push_back(line);
  }
  return lines;
}

std::string lineOf(const std::string& text, std::size_t number) {
  std::size_t begin = 0;
  for (std::size_t line = 1; line < number && begin != std::string::npos; ++line) {
    begin = text.find('\n', begin);
    if (begin != std::string::npos) ++begin;
  }
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find('\n', begin) - begin);
}

// The examples are split between literals so that this file itself shows
// none of the spellings it looks for.
struct SpellingCase {
  std::string text;
  std::vector<std::size_t> lines;
};

TEST(MessageNames, TheScanFindsNumberedSpellingsOnTheirLinesAndNothingElse) {
  const std::vector<SpellingCase> cases = {
      {"connect<fm::VectorMessage_" "base<136>>(handler);", {1}},
      {"const framework::messages::Message" "<119, 1> released;", {1}},
      {"sendMessage(ChunkReadyMessage" "<208>(index));", {1}},
      {"using X = Message" "< 7 , kApplicationMessage >;", {1}},
      {"using Y = Message" "<7u, 1>;", {1}},
      {"GetExperienceMessage_" "base<229, Tell, Set> ask;", {1}},
      {"// answers with GridChunkEntityMessage" "<207> once", {1}},
      {"connect<VectorMessage_" "base<\n    136>>(handler);", {1}},
      {"int a;\nsend(Message" "<120, 1>());\n\nsend(EntityMessage" "<11>(e)); send(EntityMessage" "<24>(e));\n",
       {2, 4, 4}},
      {"template <std::uint16_t N> class A : public Message<N, kWorldMessage> {};", {}},
      {"class B : public framework::messages::Message<ID, FLAGS> {};", {}},
      {"using B = framework::messages::Message<kAlphaId, kWorldMessage>;", {}},
      {"using PositionMessage = framework::messages::PositionMessage;", {}},
      {"const HelpTextMessage_base<N>& hint", {}},
      {"std::vector<Message> list; GrelkVector<4, double, 0> v;", {}},
      {"NetworkMessage<VectorMessage_base<N>> encoder;", {}},
      {"if (lastMessage < 3) return;", {}},
      {"kMessageIdCount = 246; messages<3>", {}},
  };
  for (const SpellingCase& c : cases) {
    EXPECT_EQ(numberedSpellingLines(c.text), c.lines) << c.text;
  }
}

TEST(MessageNames, NoCodeOutsideTheCatalogueSpellsAMessageByNumber) {
  const std::filesystem::path root = testsupport::sourceRoot();
  std::size_t scanned = 0;
  std::size_t offences = 0;
  for (const char* folder : {"framework", "game", "tests", "bench", "fuzz", "tools"}) {
    for (const auto& file : testsupport::sourceFilesUnder(root / folder)) {
      const std::string relative = testsupport::relativeSourcePath(file);
      if (relative.rfind("framework/messages/", 0) == 0) continue;
      ++scanned;
      const std::string text = testsupport::readSourceText(file);
      std::error_code error;
      if (text.size() != std::filesystem::file_size(file, error) || error) {
        ADD_FAILURE() << relative << ": could not be read whole";
        continue;
      }
      for (const std::size_t line : numberedSpellingLines(text)) {
        ++offences;
        ADD_FAILURE() << relative << ":" << line << ": " << lineOf(text, line)
                      << "\n  write the message's name from framework/messages/Catalogue.cpp instead";
      }
    }
  }
  // A wrong source folder would find nothing to complain about.
  EXPECT_TRUE(std::filesystem::is_regular_file(root / "framework/Entity.h")) << root;
  EXPECT_GT(scanned, 100u) << "files scanned under " << root;
  EXPECT_EQ(offences, 0u);
}

}  // namespace
