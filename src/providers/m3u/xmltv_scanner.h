#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QIODevice;

// A small XML tokenizer for guides: start and end tags with their
// attributes, text and CDATA, as UTF-8 bytes. It checks what makes a
// document well formed (one root, matching tags, quoted attributes given
// once, known entities, valid characters and UTF-8) and skips comments,
// processing instructions and the document type. Other encodings named in
// the declaration (or UTF-16 by its byte order mark) are converted to UTF-8
// on the way in. Of the entities the document's own type declaration
// defines, plain texts are expanded; a guide using another is refused.
//
// Nothing it holds at once is longer than `maxRun`: a run of the input
// without '<' or '>' longer than that stops it (`tooLong()`).
class XmltvScanner
{
public:
    enum class Token { start, end, text, cdata, done, error };

    struct Attribute
    {
        qsizetype name = 0, nameLength = 0;   // in the buffer
        qsizetype value = 0, valueLength = 0; // raw, entities not decoded
    };

    XmltvScanner(QIODevice *device, qint64 maxRun);

    Token next();

    // The current start or end tag's name; the start tag's attributes.
    bool nameIs(const char *name, qsizetype length) const;
    template <qsizetype N>
    bool nameIs(const char (&name)[N]) const { return nameIs(name, N - 1); }
    const std::vector<Attribute> &attributes() const { return m_attributes; }
    // The decoded value of an attribute of the current start tag (empty when absent).
    bool attribute(const char *name, qsizetype length, QByteArray &out);
    template <qsizetype N>
    bool attribute(const char (&name)[N], QByteArray &out) { return attribute(name, N - 1, out); }
    // Appends the current text (entities decoded, line ends as "\n") or CDATA.
    bool appendText(QByteArray &out);

    // Reads to the end of the element whose start tag was just read.
    bool skipElement();
    // The text of the element whose start tag was just read, without the
    // text of its children, to its end tag.
    bool readElementText(QByteArray &out);
    // Reads to the next start tag inside the current element (true), or to
    // its end tag (false, also on an error).
    bool nextChildStart();

    bool failed() const { return !m_error.isEmpty(); }
    bool tooLong() const { return m_tooLong; }
    const QString &error() const { return m_error; }

private:
    bool more();                  // reads on; false at the end of the input
    bool fail(const char *what);  // sets the error once
    bool prepare(QByteArray raw); // decodes, checks and appends a chunk
    bool checkText(qsizetype from, qsizetype to);
    Token tag();
    Token special();
    bool readName(qsizetype &at, qsizetype &length);
    bool decode(qsizetype from, qsizetype to, QByteArray &out, bool inAttribute);
    static bool wellFormedDeclaration(const QByteArray &text);
    static bool wellFormedDoctype(const QByteArray &head, const QByteArray &tail);
    void declareEntities(const QByteArray &subset);

    QIODevice *m_device;
    qint64 m_maxRun;
    qint64 m_run = 0;

    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_tokenStart = 0;
    qsizetype m_textFrom = 0, m_textTo = 0;
    bool m_cdata = false;
    bool m_eof = false;
    bool m_started = false;     // the first chunk was looked at
    bool m_anyToken = false;    // something other than the declaration was read
    QByteArray m_held;          // bytes of a character split across chunks
    std::optional<QStringDecoder> m_decoder;

    // Open elements: their names one after another, and where each begins.
    std::string m_names;
    std::vector<std::size_t> m_nameStarts;
    qsizetype m_nameAt = 0, m_nameLength = 0;
    std::string m_endName; // the name of the element just closed
    bool m_pendingEnd = false;
    bool m_rootSeen = false;
    bool m_rootClosed = false;
    std::vector<Attribute> m_attributes;
    // Entities of the document's own type declaration (plain texts only),
    // and whether it names one outside, which makes unknown ones no error.
    std::map<std::string, QByteArray> m_entities;
    bool m_externalTypes = false;

    QString m_error;
    bool m_tooLong = false;
};
