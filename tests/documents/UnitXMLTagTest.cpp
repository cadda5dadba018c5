// TXMLTag: paths and texts in memory, then packed Shift_JIS files, refused texts, damaged and hostile files.
#include "documents/UnitXMLTag.h"
#include "documents/WorkFile.h"

#include <gtest/gtest.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/documents/FullTempFolders.h"
#include "tests/documents/XmlFixtures.h"

namespace {

std::string Name(TDomNode node) { return node ? reinterpret_cast<const char*>(node->name) : "(none)"; }

int ChildCount(TDomNode node) {
  int n = 0;
  for (TDomNode c = node->children; c; c = c->next) ++n;
  return n;
}

std::string Text(TXMLTag& xml, TDomNode node, std::string_view name) {
  const char* t = xml.GetText(node, name);
  return t ? t : "(none)";
}

// The element operations on a document built in memory.
TEST(UnitXMLTagTest, PathsFindCreateAndAppendElements) {
  TXMLTag xml;
  EXPECT_EQ(xml.FindRoot(), nullptr) << "a new wrapper has no root element";
  TDomNode root = xml.NewDocument();
  EXPECT_EQ(Name(root), "ROOT");
  EXPECT_EQ(xml.FindRoot(), root);

  TDomNode b = xml.ForcePath(root, {"A", "B"});
  EXPECT_EQ(xml.FindPath(root, {"A", "B"}), b);
  EXPECT_EQ(xml.ForcePath(root, {"A", "B"}), b) << "ForcePath returns the existing element";
  EXPECT_EQ(xml.FindPath(root, {"%A%", "B%"}), b) << "'%' is removed from names";
  EXPECT_EQ(xml.FindPath(root, {"A", "C"}), nullptr);
  EXPECT_EQ(xml.FindPath(root, {"a"}), nullptr) << "names compare case-sensitively";
  EXPECT_EQ(xml.FindPath(nullptr, {"A"}), nullptr);

  TDomNode second = xml.AddPath(root, {"A", "B"});
  EXPECT_NE(second, b) << "AddPath makes the last level anew";
  EXPECT_EQ(second->parent, b->parent);
  EXPECT_EQ(xml.FindPath(root, {"A", "B"}), b) << "lookups take the first of a name";
}

TEST(UnitXMLTagTest, GetTextReadsTheFirstTextChildOnly) {
  TXMLTag xml;
  TDomNode root = xml.NewDocument();
  TDomNode two = xml.AddChild(root, std::string("first"), "Two");
  xml.AddChild(two, std::string("second"), "");
  EXPECT_EQ(ChildCount(two), 2) << "AddChild with no name appends one more text node";

  TDomNode cdata = xml.AddChild(root, std::nullopt, "Cdata");
  xmlAddChild(cdata, xmlNewCDataBlock(cdata->doc, reinterpret_cast<const xmlChar*>("c"), 1));
  TDomNode nested = xml.AddChild(root, std::nullopt, "Nested");
  xml.AddChild(nested, std::string("inner"), "Inner");
  TDomNode afterComment = xml.AddChild(root, std::nullopt, "Commented");
  xmlAddChild(afterComment, xmlNewDocComment(afterComment->doc, reinterpret_cast<const xmlChar*>("note")));
  xml.AddChild(afterComment, std::string("text"), "");
  xml.WriteText(root, std::string(""), "Empty");

  struct Case {
    const char* name;
    std::string expected;
  } cases[] = {
      {"Two", "first"},      {"Cdata", "(none)"},   {"Nested", "(none)"},
      {"Missing", "(none)"}, {"Commented", "text"}, {"Empty", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(xml, root, c.name), c.expected) << c.name;
  EXPECT_EQ(Text(xml, two, ""), "first") << "the empty name reads the node itself";
  EXPECT_EQ(Text(xml, nullptr, "Two"), "(none)");
  EXPECT_EQ(xml.ReadString(root, "Missing", "dflt"), "dflt");
}

TEST(UnitXMLTagTest, WriteTextChangesTheExistingTextNode) {
  TXMLTag xml;
  TDomNode root = xml.NewDocument();
  TDomNode e = xml.WriteText(root, std::string("old"), "E");
  EXPECT_EQ(xml.WriteText(root, std::string("new"), "E"), e);
  EXPECT_EQ(ChildCount(e), 1);
  EXPECT_EQ(Text(xml, root, "E"), "new");
  EXPECT_EQ(xml.WriteText(root, std::nullopt, "E"), e) << "no text: the element only";
  EXPECT_EQ(Text(xml, root, "E"), "new");
  EXPECT_EQ(xml.WriteText(nullptr, std::string("x"), ""), nullptr);
  EXPECT_EQ(xml.AddChild(nullptr, std::string("x"), "E"), nullptr);
}

// Only one root element fits a document: a second would make an unreadable file.
TEST(UnitXMLTagTest, DocumentTakesOneRootElement) {
  TXMLTag xml;
  xml.NewDocument();
  xml.SetRootName("Other");
  EXPECT_THROW(xml.GetRoot(), EXMLTextError);
  EXPECT_THROW(xml.WriteText(xml.Document(), std::string("x"), ""), EXMLTextError);
  xml.SetRootName("");
  EXPECT_EQ(xml.RootName(), "ROOT");
}

TEST(UnitXMLTagTest, LastPathPart) {
  EXPECT_EQ(TXMLTag::LastPathPart("file:///tmp/a/b.kqd"), "b.kqd");
  EXPECT_EQ(TXMLTag::LastPathPart("b.kqd"), "b.kqd");
  EXPECT_EQ(TXMLTag::LastPathPart("dir/"), "");
  EXPECT_EQ(TXMLTag::LastPathPart(""), "");
}

class XMLTagFileTest : public NoLeftoverTest {
 protected:
  // Saves a document with one element E holding text, loads it and returns E's text.
  std::string RoundTrip(const std::string& text) {
    std::string path = Path("round.kqd");
    {
      TXMLTag xml;
      xml.WriteText(xml.NewDocument(), text, "E");
      xml.SaveToFile(path);
    }
    TXMLTag xml;
    xml.LoadFromFile(path);
    return xml.ReadString(xml.FindRoot(), "E", "");
  }

  void Load(const std::string& bytes) {
    WriteWholeFile(Path("in.kqd"), bytes);
    TXMLTag xml;
    xml.LoadFromFile(Path("in.kqd"));
  }
};

TEST_F(XMLTagFileTest, SavedFileIsPackedShiftJisXml) {
  TXMLTag xml;
  TDomNode root = xml.NewDocument();
  xml.AddChild(root, std::string("\r\n"), "");
  xml.WriteText(root, SJ("表"), "E");
  xml.SaveToFile(Path("a.kqd"));

  std::string file = ReadWholeFile(Path("a.kqd"));
  ASSERT_GE(file.size(), 16u);
  EXPECT_EQ(file.substr(0, 4), "PXML");
  std::string text = UnpackedText(file);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", 0), 0u) << text;
  EXPECT_NE(text.find(SJ("<E>表</E>")), std::string::npos) << "the XML text itself is Shift_JIS";
  EXPECT_NE(text.find("&#13;\n"), std::string::npos) << "CR is written as a reference so it survives";
}

TEST_F(XMLTagFileTest, TextsSurviveSaveAndLoad) {
  const std::vector<std::string> texts = {
      "",
      "a\r\nb\r\n\r\n",
      "\r\rlone CR\nlone LF\ttab",
      SJ("＼ 表 ～ － ① ㎡ ㈱ ⅰ ∵ ≒"),      // NEC row 13 and IBM extensions
      SJ("纊 褜 鍈 銈 蓜 俉 炻 昱 棈 鋹"),  // IBM extension kanji
      SJ("ｱｲｳｴｵ ﾊﾟ ｶﾞ"),
      "<&>\"' ]]> &amp; \\ ~ \x7f",
  };
  for (const auto& t : texts) EXPECT_EQ(RoundTrip(t), t) << U8(t);
}

// The converter sees the file in slices; a long text puts many characters
// across slice boundaries, one- and two-byte ones mixed.
TEST_F(XMLTagFileTest, LongMixedTextSurvives) {
  std::string text;
  const std::string pieces[] = {SJ("表"), "a", SJ("ｱ"), SJ("①"), "\r\n", SJ("ソ")};
  for (int i = 0; i < 60000; ++i) text += pieces[(i * 7) % 6];
  EXPECT_EQ(RoundTrip(text), text);
}

// A text that a file cannot carry is refused, never written half-way.
TEST_F(XMLTagFileTest, TextsAFileCannotCarryAreRefused) {
  const std::vector<std::string> refused = {std::string("a\0b", 3),         "bell\x07", "esc\x1b", "\x80", "\xA0",
                                            std::string("lead at end \x95")};
  for (const auto& t : refused) {
    TXMLTag xml;
    EXPECT_THROW(xml.WriteText(xml.NewDocument(), t, "E"), EXMLTextError) << U8(t);
  }
  TXMLTag xml;
  EXPECT_THROW(xml.WriteText(xml.NewDocument(), std::string("x"), "bad name"), EXMLTextError);
}

// A text longer than a whole packed file is refused as it is put in, before
// any conversion; the longest notes below that are the data-file tests' part.
TEST_F(XMLTagFileTest, TextLongerThanAFileIsRefused) {
  TXMLTag xml;
  TDomNode root = xml.NewDocument();
  EXPECT_THROW(xml.WriteText(root, std::string(kPackedMaxLength + 1, 'a'), "E"), EXMLTextError);
  EXPECT_EQ(xml.GetText(root, "E"), nullptr) << "nothing was set";
}

TEST_F(XMLTagFileTest, LoadsPlainAndPackedForms) {
  const std::string xmlText = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ROOT><E>" + SJ("表") + "</E></ROOT>";
  const std::string cp932 = "<?xml version=\"1.0\" encoding=\"CP932\"?><ROOT><E>" + SJ("表") + "</E></ROOT>";
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><E>表</E></ROOT>";
  for (const std::string& bytes :
       {xmlText, cp932, utf8, PackedBytes(xmlText), PackedBytes(xmlText, xmlText.size(), 0xDEADBEEF)}) {
    WriteWholeFile(Path("f.kqd"), bytes);
    TXMLTag xml;
    xml.LoadFromFile(Path("f.kqd"));
    EXPECT_EQ(xml.ReadString(xml.FindRoot(), "E", ""), SJ("表"));
  }
}

TEST_F(XMLTagFileTest, FileNameWithTrailByteBackslash) {
  std::string path = Path("表.kqd");  // native UTF-8 for the test's own file calls
  std::string sjisPath = SJ(path);
  TXMLTag out;
  out.WriteText(out.NewDocument(), std::string("x"), "E");
  out.SaveToFile(sjisPath);
  EXPECT_TRUE(std::filesystem::exists(path));
  TXMLTag in;
  in.LoadFromFile(sjisPath);
  EXPECT_EQ(in.ReadString(in.FindRoot(), "E", ""), "x");
}

TEST_F(XMLTagFileTest, LengthShorterThanTheTextParsesThePrefix) {
  const std::string doc = "<ROOT><E>x</E></ROOT>";
  WriteWholeFile(Path("f.kqd"), PackedBytes(doc + "<!-- cut off here", doc.size()));
  TXMLTag xml;
  xml.LoadFromFile(Path("f.kqd"));
  EXPECT_EQ(xml.ReadString(xml.FindRoot(), "E", ""), "x");
}

TEST_F(XMLTagFileTest, DamagedPackedContentIsAFormatError) {
  const std::string doc = "<ROOT><E>some text to compress, some text to compress</E></ROOT>";
  const std::string good = PackedBytes(doc);
  std::string garbled = good;
  garbled[16] = static_cast<char>(garbled[16] ^ 0x5A);  // the zlib header
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"zlib data cut short", good.substr(0, good.size() - 12)},
      {"header only", good.substr(0, 16)},
      {"garbled zlib header", garbled},
      {"length larger than the text", PackedBytes(doc, doc.size() + 1)},
      {"length 0", PackedBytes(doc, 0)},
      {"negative length", PackedBytes(doc, -5)},
      {"length above 64 MiB", PackedBytes(doc, 64LL * 1024 * 1024 + 1)},
      {"length far above", PackedBytes(doc, INT64_MAX)},
  };
  for (const auto& c : cases) EXPECT_THROW(Load(c.bytes), EXMLEncryptionFormatError) << c.what;
}

TEST_F(XMLTagFileTest, FilesThatCannotBeReadFail) {
  EXPECT_THROW(Load("<ROOT></ROOT>"), EReadError) << "shorter than 16 bytes";
  TXMLTag xml;
  EXPECT_THROW(xml.LoadFromFile(Path("missing.kqd")), EFOpenError);
  EXPECT_THROW(xml.LoadFromFile(dir_), EFOpenError);
  ASSERT_EQ(mkfifo(Path("pipe.kqd").c_str(), 0600), 0);
  EXPECT_THROW(xml.LoadFromFile(Path("pipe.kqd")), EFOpenError) << "a named pipe must not hang the load";
}

// Every report of the parser, a warning too, fails the load; nothing outside
// the file is ever read.
TEST_F(XMLTagFileTest, ParserReportsAndExternalEntitiesFailTheLoad) {
  const std::string secret = Path("secret.txt");
  WriteWholeFile(secret, "SECRET");
  const std::string decl = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>";
  struct Case {
    const char* what;
    std::string xml;
  } cases[] = {
      {"unclosed element", "<ROOT><E>x</ROOT>"},
      {"text after the root", "<ROOT/>trailing text"},
      {"namespace warning", "<ROOT xmlns=\"relative\"><E>x</E></ROOT>"},
      {"byte outside code page 932", decl + "<ROOT><E>\x80</E></ROOT>"},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"no-such-code\"?><ROOT/>"},
      {"external general entity",
       "<!DOCTYPE ROOT [<!ENTITY e SYSTEM \"file://" + secret + "\">]><ROOT><E>&e;</E></ROOT>"},
      {"external parameter entity",
       "<!DOCTYPE ROOT [<!ENTITY % p SYSTEM \"file://" + secret + "\"> %p;]><ROOT><E>x</E></ROOT>"},
      {"external DTD subset", "<!DOCTYPE ROOT SYSTEM \"file://" + secret + "\"><ROOT><E>x</E></ROOT>"},
      {"unparsed entity", "<!DOCTYPE ROOT [<!NOTATION n SYSTEM \"x\"><!ENTITY u SYSTEM \"file://" + secret +
                              "\" NDATA n>]><ROOT><E>x</E></ROOT>"},
      {"network entity", "<!DOCTYPE ROOT [<!ENTITY e SYSTEM \"http://127.0.0.1:9/x\">]><ROOT><E>&e;</E></ROOT>"},
  };
  for (const auto& c : cases) {
    for (const std::string& bytes : {c.xml, PackedBytes(c.xml)}) {
      try {
        Load(bytes);
        ADD_FAILURE() << c.what << ": loaded";
      } catch (const EParserException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("[", 0), 0u) << e.what();
      } catch (const std::exception& e) {
        ADD_FAILURE() << c.what << ": " << e.what();
      }
    }
  }
}

// Small files that stand for a huge tree, and huge plain files, are refused
// while parsing, long before the tree is built: the tree is bounded in nodes,
// the XML text in bytes.
TEST_F(XMLTagFileTest, FilesBeyondTheBoundsAreRefusedWhileParsing) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ROOT>";
  const int64_t mib64 = kPackedMaxLength;
  const struct {
    const char* what;
    std::string unit;
  } floods[] = {
      {"elements", "<x/>"},
      {"text between elements", "a<b/>"},
      {"comments", "<!---->"},
      {"processing instructions", "<?p?>"},
      {"CDATA sections", "<![CDATA[]]>"},
  };
  for (const auto& f : floods) {
    // Just under the byte limit: only the node bound refuses it.
    const int64_t count = (mib64 - static_cast<int64_t>(head.size()) - 7) / static_cast<int64_t>(f.unit.size());
    const std::string packed = PackedRepeat(head, f.unit, count, "</ROOT>");
    EXPECT_LT(packed.size(), 400u * 1024) << f.what;
    EXPECT_THROW(Load(packed), EParserException) << f.what;
  }
  std::string attributes = "<ROOT><x";
  for (int i = 0; i <= kXmlMaxNodes; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
  EXPECT_THROW(Load(attributes + "/></ROOT>"), EParserException) << "attributes";

  // A document of exactly the most nodes still loads.
  std::string most = "<ROOT>";
  for (int i = 1; i < kXmlMaxNodes; ++i) most += "<x/>";
  WriteWholeFile(Path("most.kqd"), most + "</ROOT>");
  TXMLTag xml;
  EXPECT_NO_THROW(xml.LoadFromFile(Path("most.kqd")));

  // A plain file over the packed form's limit, without reading it through.
  {
    std::filesystem::resize_file(Path("most.kqd"), static_cast<uintmax_t>(mib64) + 1);
    EXPECT_THROW(xml.LoadFromFile(Path("most.kqd")), EXMLEncryptionFormatError);
  }
}

// A work file that cannot be written (here: a file size limit in place of a
// full disk) fails the save with libxml2's report in the exception; nothing
// is printed.
TEST_F(XMLTagFileTest, WriteFailuresAreReportedNotPrinted) {
  TXMLTag xml;
  xml.WriteText(xml.NewDocument(), std::string(100000, 'a'), "E");
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testing::internal::CaptureStderr();
  std::string message = "(saved)";
  try {
    xml.SaveToFile(Path("full.kqd"));
  } catch (const EWriteError& e) {
    message = e.what();
  }
  const std::string printed = testing::internal::GetCapturedStderr();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(message.rfind("[", 0), 0u) << message;
  EXPECT_EQ(printed, "");
  EXPECT_FALSE(std::filesystem::exists(Path("full.kqd")));
}

// The work file has no name from the moment it is open, so nothing is left
// in the temporary folder even when the process is killed during a load.
TEST_F(XMLTagFileTest, WorkFileHasNoNameWhileInUse) {
  TWorkFile work;
  EXPECT_TRUE(WorkFilesIn(TempFolder()).empty());
  work.Stream().Write("abc", 3);
  work.Stream().SeekStart();
  char back[3] = {};
  work.Stream().ReadBuffer(back, 3);
  EXPECT_EQ(std::string(back, 3), "abc");
}

// Another user who takes every work file name in the shared temporary
// folder stops no load and no save; nor does one who takes the private
// folder's fallback name there, while no private runtime folder is set.
TEST_F(XMLTagFileTest, TakenNamesNeverStopALoadOrASave) {
  const auto saveAndLoad = [&](const char* what) {
    TXMLTag xml;
    xml.WriteText(xml.NewDocument(), SJ("表"), "E");
    EXPECT_NO_THROW(xml.SaveToFile(Path("taken.kqd"))) << what;
    TXMLTag back;
    EXPECT_NO_THROW(back.LoadFromFile(Path("taken.kqd"))) << what;
    EXPECT_EQ(back.ReadString(back.FindRoot(), "E", ""), SJ("表")) << what;
  };
  {
    TTakenWorkFileNames taken(TempFolder());
    saveAndLoad("every name taken");
  }
  if (geteuid() != 0) return;
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_RUNTIME_DIR");
  const std::string fallback = TempFolder() + "/tabulo-" + std::to_string(geteuid());
  ASSERT_EQ(mkdir(fallback.c_str(), 0777), 0);
  ASSERT_EQ(chown(fallback.c_str(), 65534, 65534), 0);
  saveAndLoad("the private folder's name taken");
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::filesystem::remove(fallback);
}

// A shared temporary folder without a free byte (no room is needed to make a
// file there, only to write it) stops no save and no load: the work is done
// again in the private folder.
TEST_F(XMLTagFileTest, AFullSharedTemporaryFolderStopsNoSaveAndNoLoad) {
  TFullTempFolders full;
  if (!full.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  const std::string text = SJ("表") + std::string(200000, 'a');  // more than the full folder's whole size
  EXPECT_EQ(RoundTrip(text), text) << "a save, then a load of the packed file";
  WriteWholeFile(Path("plain.kqd"),
                 "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ROOT><E>" + SJ("表") + "</E></ROOT>");
  TXMLTag plain;
  plain.LoadFromFile(Path("plain.kqd"));
  EXPECT_EQ(plain.ReadString(plain.FindRoot(), "E", ""), SJ("表"));
}

// Without a runtime folder of the session, the private one is made in the
// full shared folder too: the user's own folder under the cache folder takes
// the work.
TEST_F(XMLTagFileTest, WithoutARuntimeFolderAFullSharedFolderStopsNoSaveAndNoLoad) {
  TFullTempFolders full;
  if (!full.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  const std::string runtime = getenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_RUNTIME_DIR");
  const std::string text = SJ("表") + std::string(200000, 'a');
  EXPECT_EQ(RoundTrip(text), text) << "a save, then a load of the packed file";
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

// With the private folders full as well, saves and packed loads fail as any
// failed write does, and the target is left alone.
TEST_F(XMLTagFileTest, WithBothTemporaryFoldersFullSavesAndPackedLoadsFail) {
  const std::string xmlText = "<ROOT><E>" + SJ("表") + "</E></ROOT>";
  WriteWholeFile(Path("packed.kqd"), PackedBytes(xmlText));
  TFullTempFolders full(true);
  if (!full.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  TXMLTag xml;
  xml.WriteText(xml.NewDocument(), std::string(1000, 'a'), "E");
  EXPECT_THROW(xml.SaveToFile(Path("packed.kqd")), EWriteError);
  EXPECT_EQ(ReadWholeFile(Path("packed.kqd")), PackedBytes(xmlText));
  TXMLTag back;
  EXPECT_THROW(back.LoadFromFile(Path("packed.kqd")), EXMLEncryptionFormatError);
}

TEST_F(XMLTagFileTest, InternalEntitiesResolveIntoOneTextNode) {
  WriteWholeFile(Path("f.kqd"), "<!DOCTYPE ROOT [<!ENTITY v \"mid\">]><ROOT><E>a&v;b&#13;&amp;c</E></ROOT>");
  TXMLTag xml;
  xml.LoadFromFile(Path("f.kqd"));
  EXPECT_EQ(xml.ReadString(xml.FindRoot(), "E", ""), "amidb\r&c");
}

// Billion laughs: libxml2's amplification limit stays in force.
TEST_F(XMLTagFileTest, EntityExpansionLimitHolds) {
  std::string dtd = "<!DOCTYPE ROOT [<!ENTITY a0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">";
  for (int i = 1; i <= 10; ++i) {
    dtd += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) dtd += "&a" + std::to_string(i - 1) + ";";
    dtd += "\">";
  }
  EXPECT_THROW(Load(dtd + "]><ROOT><E>&a10;</E></ROOT>"), EParserException);
}

TEST(UnitXMLTagDomErrorTest, MessageNamesSeverityFilePositionAndCode) {
  xmlError e{};
  e.level = XML_ERR_FATAL;
  e.file = const_cast<char*>("file:///tmp/dir/note.kqd");
  e.line = 3;
  e.int2 = 7;
  e.code = 76;
  EXPECT_EQ(DomError(e), "[Fatal Error] note.kqd(3:7): Error #76");
  e.level = XML_ERR_WARNING;
  e.line = 0;
  EXPECT_EQ(DomError(e), "[Warning] note.kqd: Error #76");
  xmlNode node{};
  node.name = reinterpret_cast<const xmlChar*>("Data");
  e.node = &node;
  e.level = XML_ERR_ERROR;
  EXPECT_EQ(DomError(e), "[Error] note.kqd: Error #76 -- NodeName: Data");
}

}  // namespace
