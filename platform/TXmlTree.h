#pragma once
// Our reader of XML files: one pass over the bytes that checks that the document is well-formed,
// counts every kind of content against limits, and builds a compact tree of what it read.
//
// Qt's reader compares each attribute of an element with every one before it, and its document
// costs kilobytes an element; this reader costs time in proportion to the bytes, and memory of
// 28 bytes a node and 16 an attribute, the names, values and texts staying in the bytes read.
//
// What it reads: XML 1.0 in UTF-8, in UTF-16 or UTF-32 (told by a byte-order mark or the first
// characters), or in the encoding that the declaration names; elements, attributes, texts, CDATA
// sections, comments and processing instructions, the five predefined entities and character
// references. A document type declaration is refused: the program's files have none, so no entity
// is ever expanded and nothing outside the file is read. Text of white space only is left out, as
// Qt's document leaves it out.

#include <QAnyStringView>
#include <QByteArray>
#include <QString>
#include <QUtf8StringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct TXmlLimits
{
    qint64 Bytes;      // of the file as given
    int Depth;         // nesting of elements
    qint64 Elements;   // in the whole file
    qint64 OtherNodes; // comments, processing instructions, texts and CDATA sections together
    qint64 Attributes; // in the whole file
    qint64 AttributesPerElement;
};

enum class eXmlFault
{
    None,
    Bytes,
    Depth,
    Elements,
    OtherNodes,
    Attributes,
    AttributesPerElement,
    NotWellFormed
};

// What one reading counted, up to where it stopped: the work it did and the content it met, the
// first content past a limit included.
struct TXmlCount
{
    qint64 Bytes = 0; // of the text scanned, in UTF-8 after any decoding
    qint64 Depth = 0; // the deepest nesting
    qint64 Elements = 0;
    qint64 OtherNodes = 0;
    qint64 Attributes = 0;
    qint64 MostAttributes = 0;  // on one element
    qint64 NameComparisons = 0; // made to find an attribute given twice on an element
};

struct TXmlReadResult
{
    eXmlFault Fault = eXmlFault::None;
    QString Error; // for a document that is not well-formed: what, then "(line:column)"
    TXmlCount Count;
};

class TXmlTree;
class TXmlElement;

// A node of a tree, with the calls of Qt's document nodes that the program's readers use; a null
// node answers false, empty texts and null nodes. Valid as long as its tree.
class TXmlNode
{
public:
    TXmlNode() = default;
    bool isNull() const { return !m_tree; }
    bool isElement() const;
    // True for CDATA sections too, as for Qt's document.
    bool isText() const;
    bool isCDATASection() const;
    bool isComment() const;
    bool isProcessingInstruction() const;
    // An element's tag name, a processing instruction's target.
    QString nodeName() const;
    // The content of a text, a CDATA section or a comment; a processing instruction's data.
    QString nodeValue() const;
    TXmlNode firstChild() const;
    TXmlNode nextSibling() const;
    // The same node as an element; a null element when it is none.
    TXmlElement toElement() const;

protected:
    friend class TXmlTree;
    friend class TXmlElement;
    // An element of that name; any element for an empty name.
    bool IsElementNamed(QAnyStringView name) const;
    TXmlNode(const TXmlTree *tree, uint32_t index) : m_tree(tree), m_index(index) {}
    const TXmlTree *m_tree = nullptr;
    uint32_t m_index = 0;
};

class TXmlElement : public TXmlNode
{
public:
    TXmlElement() = default;
    QString tagName() const { return nodeName(); }
    bool hasAttribute(QAnyStringView name) const;
    QString attribute(QAnyStringView name, const QString &fallback = QString()) const;
    // The attributes in the order of the file.
    int attributeCount() const;
    QString attributeName(int i) const;
    QString attributeValue(int i) const;
    // An empty name takes any element.
    TXmlElement firstChildElement(QAnyStringView name = {}) const;
    TXmlElement nextSiblingElement(QAnyStringView name = {}) const;
    // The texts and CDATA sections below the element, in document order.
    QString text() const;

private:
    friend class TXmlNode;
    using TXmlNode::TXmlNode;
    // The place of its attribute i among the tree's attributes.
    uint32_t AttributeIndex(int i) const;
    int Find(QAnyStringView name) const;
};

// Entries in blocks that never move: a list that grows by doubling would hold its old and new
// storage at once, half again as much as its entries at the peak.
template <typename T> class TXmlBlocks
{
public:
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }
    void push_back(const T &entry)
    {
        if (m_size % BlockSize == 0)
            m_blocks.emplace_back(new T[BlockSize]);
        m_blocks.back()[m_size++ % BlockSize] = entry;
    }
    T &operator[](size_t i) { return m_blocks[i / BlockSize][i % BlockSize]; }
    const T &operator[](size_t i) const { return m_blocks[i / BlockSize][i % BlockSize]; }

private:
    static constexpr size_t BlockSize = 16384;
    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_size = 0;
};

class TXmlTree
{
public:
    // Reads the bytes; on any fault the tree is left empty. The bytes are kept, not copied.
    TXmlReadResult Read(const QByteArray &bytes, const TXmlLimits &limits);
    void Clear();
    // The root element; null before a reading.
    TXmlElement documentElement() const;
    // The nodes around the root (comments, processing instructions) and the root, in order.
    TXmlNode firstChild() const;
    // Whether the file began with an XML declaration.
    bool HasDeclaration() const { return m_declaration; }

private:
    friend class TXmlNode;
    friend class TXmlElement;
    friend class TXmlParser;
    // A stretch of the text, or of the texts made for values with references (the top bit).
    struct TSpan
    {
        uint32_t Start = 0;
        uint32_t Length = 0;
    };
    enum eKind : uint8_t
    {
        Document,
        Element,
        Text,
        CData,
        Comment,
        Instruction
    };
    // An element's A is its name and B its attributes (first, count); a processing instruction's
    // A its target and B its data; the others' A their content. 0 links to no node: the document
    // node is nobody's child.
    struct TNode
    {
        TSpan A, B;
        uint32_t FirstChild = 0;
        uint32_t Next = 0;
        eKind Kind = Document;
    };
    struct TAttribute
    {
        TSpan Name, Value;
    };
    static constexpr uint32_t Made = 0x80000000u;
    QUtf8StringView View(TSpan span) const;
    // Empty is null, as for Qt's document.
    QString String(TSpan span) const { return span.Length ? View(span).toString() : QString(); }

    QByteArray m_text; // UTF-8
    QByteArray m_made; // values and texts with their references resolved, line ends made LF
    TXmlBlocks<TNode> m_nodes;
    TXmlBlocks<TAttribute> m_attributes;
    bool m_declaration = false;
};

// Called at the end of every reading with what it counted; tests bound a reading's cost through
// it. Empty for none.
void SetXmlReadObserver(std::function<void(const TXmlCount &)> observer);
