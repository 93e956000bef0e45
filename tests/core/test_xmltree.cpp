// Our reader of XML files: what it reads is what Qt's reader reads, it refuses what is not
// well-formed, and it counts every kind of content against its limits, stopping at the first one
// past them.

#include "core/Uxmlfile.h"
#include "platform/TXmlTree.h"

#include <QDomDocument>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {
// Used for the "UTF-16 with a mark" case. WriteBom puts a byte-order mark ahead of the encoded
// text, so the reader must find the encoding from that mark.
QByteArray Utf16(const QString &text, QStringConverter::Encoding encoding, bool bom)
{
    QStringEncoder encoder(encoding,
                           bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// what names the case in the SCOPED_TRACE of a failure, and file is the input given to both
// readers.
struct TDocumentCase
{
    const char *what;
    QByteArray file;
};

// Qt's document of the file as our reader gives it, and as Qt's own reader does, written the way
// the program writes its files.
QByteArray Ours(const QByteArray &file)
{
    // The expectation does not stop the test, so a refused file still returns the bytes of an
    // empty document, and the comparison with Qts then shows the difference as well.
    QDomDocument doc;
    const TXmlLoadResult read = ParseXml(file, doc);
    EXPECT_EQ(read.Status, eXmlLoad::Loaded) << read.Error.toStdString();
    return XmlFileBytes(doc);
}

// Both sides are written through XmlFileBytes, so any difference in the output comes from reading,
// not from writing.
QByteArray Qts(const QByteArray &file)
{
    QDomDocument doc;
    QString error;
    EXPECT_TRUE(doc.setContent(file, &error)) << error.toStdString();
    return XmlFileBytes(doc);
}

// The counting cases below sit exactly at these values: 1000 bytes, depth 3, 5 elements, 4 other
// nodes, 6 attributes and 3 attributes on one element.
const TXmlLimits Small{1000, 3, 5, 4, 6, 3};
} // namespace

TEST(XmlTree, ReadsWhatQtsReaderReadsIntoTheSameDocument)
{
    const TDocumentCase cases[] = {
        {"empty element", "<a/>"},
        {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<a/>"},
        {"quotes", "<a x=\"1\" y='2' z = \"'\" w='\"'/>"},
        {"white space in values", "<a x=\"a\tb\nc\r\nd  e\"/>"},
        {"references", "<a x=\"&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#10;\">&lt;t&#x10FFFF;&#9;</a>"},
        {"line ends", "<a>l1\r\nl2\rl3\n</a>"},
        {"CDATA", "<a><![CDATA[<x>&amp;]]]]><![CDATA[>]]></a>"},
        {"comments and instructions", "<!--c--><?pi data  ?><a><!--d--><?q?></a><!--e-->\n<?r x?>"},
        {"mixed content", "<a> x <b/> y <c>\n</c> </a>"},
        {"names and text beyond ASCII", "<źródło ąę=\"ł\" 名=\"値\">zażółć 😀</źródło>"},
        {"names with marks", "<a:b c-d.e_1=\"1\" xmlns:a=\"urn:x\"><_x/></a:b>"},
        {"UTF-8 mark", "\xEF\xBB\xBF<a x=\"é\"/>"},
        {"UTF-16 with a mark", Utf16("<a x=\"é\">ż</a>", QStringConverter::Utf16LE, true)},
        {"declared Latin-1", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a x=\"\xE9\">\xFC</a>"},
        {"brackets", "<a x=\"]]>\">]] ] > &gt;</a>"},
        {"spaces in tags", "<a\n x\t=\r\n'1'  ></a >"},
        {"64 deep", QByteArray("<a>").repeated(64) + QByteArray("</a>").repeated(64)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing as std::string makes gtest print both serialized documents when they differ.
        EXPECT_EQ(Ours(c.file).toStdString(), Qts(c.file).toStdString());
    }
}

TEST(XmlTree, RefusesWhatIsNotWellFormed)
{
    // Each case is also refused by QDomDocument at the end of the loop, so every case here breaks
    // well-formedness and does not depend on a rule of this reader alone.
    const TDocumentCase cases[] = {
        {"nothing", ""},
        {"no root", "<!--c-->"},
        {"open element", "<a>"},
        {"other end tag", "<a></b>"},
        {"attribute twice", "<a x='1' y='' x='2'/>"},
        {"attribute twice among many", "<a a1='' a2='' a3='' a4='' a5='' a6='' a7='' a8='' a9='' a3=''/>"},
        {"value without quotes", "<a x=1/>"},
        {"no space between attributes", "<a x='1'y='2'/>"},
        {"'<' in a value", "<a x='<'/>"},
        {"undeclared entity", "<a>&nbsp;</a>"},
        {"reference without its end", "<a>&amp</a>"},
        {"reference to no character", "<a>&#0;</a>"},
        {"reference to a surrogate", "<a>&#xD800;</a>"},
        {"reference past Unicode", "<a>&#x110000;</a>"},
        {"control character", "<a>\x01</a>"},
        {"control character in a value", "<a x='\x1F'/>"},
        {"not UTF-8", "<a>\xC3\x28</a>"},
        {"overlong UTF-8", "<a>\xC0\xAF</a>"},
        {"UTF-8 surrogate", "<a>\xED\xA0\x80</a>"},
        {"two roots", "<a/><b/>"},
        {"text before the root", "x<a/>"},
        {"text after the root", "<a/>x"},
        {"two dashes in a comment", "<a><!-- a -- b --></a>"},
        {"comment ending in a dash", "<a><!-- a ---></a>"},
        {"declaration twice", "<?xml version='1.0'?><?xml version='1.0'?><a/>"},
        {"declaration not first", " <?xml version='1.0'?><a/>"},
        {"no version", "<?xml encoding='utf-8'?><a/>"},
        {"']]>' in text", "<a>]]></a>"},
        {"name starting with a digit", "<1a/>"},
        {"CDATA without its end", "<a><![CDATA[x]]</a>"},
        {"CDATA outside the root", "<![CDATA[x]]><a/>"},
        {"unknown encoding", "<?xml version='1.0' encoding='no-such-encoding'?><a/>"},
        {"another version", "<?xml version='1.1'?><a/>"},
        {"no name of an encoding", "<?xml version='1.0' encoding='utf/8'?><a/>"},
        // A byte that is not UTF-7 decodes to a replacement character, a character of names.
        // Names as the namespaces of XML have them.
        {"two colons in an element's name", "<a::b/>"},
        {"a colon first", "<:a/>"},
        {"a colon last", "<a:/>"},
        {"two parts of prefix", "<a:b:c/>"},
        {"two colons in an attribute's name", "<a x::y='1'/>"},
        {"a colon in an instruction's target", "<a><?p:q x?></a>"},
        {"not in the declared encoding", "<?xml version='1.0' encoding='utf-7'?><a><b\x12 x='1'/></a>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TXmlTree tree;
        const TXmlReadResult read = tree.Read(c.file, XmlBounds::Records);
        // Besides the fault, the result must carry a message, checked on the next line, so that a
        // refusal can be reported.
        EXPECT_EQ(read.Fault, eXmlFault::NotWellFormed) << read.Error.toStdString();
        EXPECT_FALSE(read.Error.isEmpty());
        // A refused read must leave no root element behind, and no part of a tree.
        EXPECT_TRUE(tree.documentElement().isNull());
        // Qt's reader refuses it too: the case is not well-formed.
        EXPECT_FALSE(QDomDocument().setContent(c.file));
    }
    // Qt's reader expands the entities a document type declares; ours takes no declaration.
    const QByteArray declared = "<!DOCTYPE a [<!ENTITY e \"zz\">]><a>&e;</a>";
    TXmlTree tree;
    // A document type declaration is refused before anything in it is read, and the message gives
    // its place as 1:1.
    EXPECT_EQ(tree.Read(declared, Small).Error, "Document type declarations are not read (1:1)");
}

TEST(XmlTree, CountsEachKindOfContentAndStopsAtTheFirstPastItsLimit)
{
    // Each case pairs content that sits exactly at one limit of Small with content one item past
    // it, and gives the fault the second must raise.
    const struct
    {
        const char *what;
        QByteArray within, past;
        eXmlFault fault;
    } cases[] = {
        {"bytes", "<a>" + QByteArray(993, 'x') + "</a>", "<a>" + QByteArray(983, 'x') + "</a>",
         eXmlFault::Bytes},
        {"depth", "<a><b><c/></b></a>", "<a><b><c><d/></c></b></a>", eXmlFault::Depth},
        {"elements", "<a><b/><b/><b/><b/></a>", "<a><b/><b/><b/><b/><b/></a>", eXmlFault::Elements},
        {"comments", "<a><!----><!----><!----><!----></a>", "<a><!----><!----><!----><!----><!----></a>",
         eXmlFault::OtherNodes},
        {"instructions", "<?p?><a><?p?><?p?></a><?p?>", "<?p?><a><?p?><?p?></a><?p?><?p?>",
         eXmlFault::OtherNodes},
        {"texts", "<a>t<b/>t<b/>t<b/>t</a>", "<a>t<b/>t<b/>t<b/>t<b/>t</a>", eXmlFault::OtherNodes},
        {"kinds together", "<!----><a>t<![CDATA[]]><?p?></a>", "<!----><a>t<![CDATA[]]><?p?><!----></a>",
         eXmlFault::OtherNodes},
        {"attributes", "<a x='' y=''><b x='' y=''/><b x='' y=''/></a>",
         "<a x='' y=''><b x='' y=''/><b x='' y=''/><b x=''/></a>", eXmlFault::Attributes},
        {"attributes of one element", "<a x='' y='' z=''/>", "<a x='' y='' z='' w=''/>",
         eXmlFault::AttributesPerElement},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TXmlTree tree;
        const TXmlReadResult within = tree.Read(c.within, Small);
        EXPECT_EQ(within.Fault, eXmlFault::None) << within.Error.toStdString();
        // A successful read counts every byte of its input.
        EXPECT_EQ(within.Count.Bytes, c.within.size());
        // Nothing after the content that goes past the limit is looked at.
        const QByteArray rest = "<!--rest-->";
        // The same tree is read again after a success. A trailing comment is appended, and only
        // the bounds at 344 to 347 show whether anything was read beyond the content that went
        // past the limit.
        const TXmlReadResult past = tree.Read(c.past + rest, Small);
        EXPECT_EQ(past.Fault, c.fault);
        // A refused read also drops the document left by the earlier successful read.
        EXPECT_TRUE(tree.documentElement().isNull());
        // Apart from the byte limit, the counts of a stopped read must show that it stopped at the
        // first item past a limit, before the appended comment.
        if (c.fault != eXmlFault::Bytes) {
            EXPECT_LE(past.Count.Bytes, c.past.size());
            // The + 1 allows for the item that crossed the limit, which is counted before the read
            // stops.
            EXPECT_LE(past.Count.Elements, Small.Elements + 1);
            EXPECT_LE(past.Count.OtherNodes, Small.OtherNodes + 1);
            EXPECT_LE(past.Count.Attributes, Small.Attributes + 1);
        }
    }
    // The counts of a reading.
    TXmlTree tree;
    // Trace: the comment, "t", the CDATA section and the instruction are 4 other nodes. Elements a
    // and b give depth 2 and 2 elements, and x, y and z are 3 attributes, of which a holds the
    // most, 2.
    const TXmlReadResult read = tree.Read("<!--c--><a x='1' y=''> <b z=''/>t<![CDATA[c]]> <?p?></a>", Small);
    EXPECT_EQ(read.Count.Depth, 2);
    EXPECT_EQ(read.Count.Elements, 2);
    EXPECT_EQ(read.Count.Attributes, 3);
    EXPECT_EQ(read.Count.MostAttributes, 2);
    // White space alone is no text.
    EXPECT_EQ(read.Count.OtherNodes, 4);
}

TEST(XmlTree, FindsAnAttributeGivenTwiceWithWorkInProportionToTheAttributes)
{
    // Every element carries as many attributes as one element may have, so a check for repeated
    // names has the most to compare on each element.
    const int perElement = int(XmlBounds::MaxAttributesPerElement);
    QByteArray element = "<e";
    for (int i = 0; i < perElement; ++i)
        element += " a" + QByteArray::number(i) + "=''";
    element += "/>";
    const int elements = 2000;
    const QByteArray file = "<r>" + element.repeated(elements) + "</r>";
    TXmlTree tree;
    const TXmlReadResult read = tree.Read(file, XmlBounds::Records);
    ASSERT_EQ(read.Fault, eXmlFault::None) << read.Error.toStdString();
    // Every attribute of all 2000 elements is counted, so the bound on comparisons below covers
    // all of them.
    EXPECT_EQ(read.Count.Attributes, qint64(perElement) * elements);
    // Comparing each with all before it would take 128 times as many.
    EXPECT_LE(read.Count.NameComparisons, 2 * read.Count.Attributes);
    // a255 is the last attribute of each element and its value is empty, so hasAttribute on the
    // next line tells a kept empty value from a dropped attribute.
    EXPECT_EQ(tree.documentElement().firstChildElement("e").attribute("a255"), "");
    EXPECT_TRUE(tree.documentElement().firstChildElement("e").hasAttribute("a255"));

    QByteArray twice = element;
    // The repeat of a3 stands 197 attributes after the first a3, far from its neighbours, and the
    // error must name it.
    twice.replace(" a200=''", " a3=''");
    EXPECT_TRUE(
        tree.Read("<r>" + twice + "</r>", XmlBounds::Records).Error.startsWith("Attribute 'a3' redefined"));
}
