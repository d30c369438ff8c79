/*
 * Adds an author to a finished PDF by appending an incremental update instead of rewriting the
 * file. WithAuthor reads the last trailer for its /Size, /ID, /Info and /Root entries and for the
 * offset after startxref. It then takes the newest definitions of the information dictionary and
 * of the metadata stream that the catalog names, and rebuilds each one with the author added. Both
 * objects are appended under their old numbers, followed by a cross-reference section and a
 * trailer whose /Prev leads back to the old one. If any piece is missing, or either object already
 * names an author, the input comes back unchanged.
 */
#include "print/PdfAuthor.hpp"

#include <QRegularExpression>

namespace wzt::print {
namespace {

// A text string of PDF: UTF-16 with its byte-order mark, written in hex so nothing needs escaping.
QByteArray PdfTextString(const QString& text) {
  // Each QChar is one UTF-16 code unit, written high byte first to match the mark. A character
  // outside the BMP arrives as two surrogate units and passes through as they are. For example,
  // "é" (U+00E9) adds the bytes 00 E9 after the mark.
  QByteArray utf16 = "\xFE\xFF";
  for (QChar c : text) {
    utf16 += static_cast<char>(c.unicode() >> 8);
    utf16 += static_cast<char>(c.unicode() & 0xFF);
  }
  return "<" + utf16.toHex().toUpper() + ">";
}

// Number 0 with an empty body stands for "not found"; the rebuild functions then return empty and
// WithAuthor gives up.
struct FoundObject {
  int number = 0;
  QByteArray body;  // between "obj\n" and "\nendobj"
};

// The last definition of object `number` (the newest one counts).
FoundObject FindObject(const QByteArray& pdf, int number) {
  // The leading "\n" keeps "12 0 obj" from matching inside "112 0 obj". Searching from the end
  // finds the definition that a later incremental update made current.
  const QByteArray start = "\n" + QByteArray::number(number) + " 0 obj\n";
  const qsizetype at = pdf.lastIndexOf(start);
  if (at < 0) return {};
  const qsizetype bodyStart = at + start.size();
  const qsizetype end = pdf.indexOf("\nendobj", bodyStart);
  if (end < 0) return {};
  return {number, pdf.mid(bodyStart, end - bodyStart)};
}

// Returns the number of the first "/key N 0 R" in text, or 0 when the key has no indirect
// reference. The Latin-1 conversion maps each byte to one character, so stream bytes cannot break
// the match.
int Reference(const QByteArray& text, const char* key) {
  const QRegularExpression pattern(QStringLiteral("/%1 (\\d+) 0 R").arg(QLatin1String(key)));
  const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(text));
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QByteArray InfoWithAuthor(const QByteArray& info, const QString& author) {
  const qsizetype close = info.lastIndexOf(">>");
  // The author goes in just before the dictionary's last ">>". An /Author that is already there
  // makes this return empty, so an existing author is never overwritten.
  if (close < 0 || info.contains("/Author")) return {};
  return info.left(close) + "/Author " + PdfTextString(author) + "\n" + info.mid(close);
}

// The whole stream object is rebuilt because /Length has to change. The search is textual, so this
// works only on an uncompressed XMP stream.
QByteArray MetadataWithAuthor(const QByteArray& stream, const QString& author) {
  const qsizetype header = stream.indexOf("stream\n");
  const qsizetype end = stream.lastIndexOf("\nendstream");
  if (header < 0 || end < header) return {};
  // The 7 is the length of "stream\n"; the "\n" before "endstream" is not part of the XMP.
  QByteArray xmp = stream.mid(header + 7, end - header - 7);
  const qsizetype rdfEnd = xmp.indexOf("</rdf:RDF>");
  if (rdfEnd < 0 || xmp.contains("<dc:creator>")) return {};
  const QByteArray creator =
      "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" rdf:about=\"\"><dc:creator><rdf:Seq><rdf:li>" +
      author.toHtmlEscaped().toUtf8() + "</rdf:li></rdf:Seq></dc:creator></rdf:Description>\n  ";
  // A separate rdf:Description holding dc:creator goes just before </rdf:RDF>. The author is
  // XML-escaped, so "A&B" is written as "A&amp;B".
  xmp.insert(rdfEnd, creator);
  return "<<\n/Type /Metadata /Subtype /XML\n/Length " + QByteArray::number(xmp.size()) + "\n>>\nstream\n" + xmp +
         "\nendstream";
}

// Each entry is exactly 20 bytes: a ten-digit offset, generation 00000, "n", a space and a
// newline. For example, offset 1234 becomes "0000001234 00000 n \n".
QByteArray XrefEntry(qsizetype offset) { return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n"; }

}  // namespace

QByteArray WithAuthor(const QByteArray& pdf, const QString& author) {
  if (author.isEmpty()) return pdf;
  const qsizetype trailerAt = pdf.lastIndexOf("trailer");
  const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
  if (trailerAt < 0 || startxrefAt < trailerAt) return pdf;
  const QByteArray trailer = pdf.mid(trailerAt, startxrefAt - trailerAt);
  const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size (\\d+)")).match(QString::fromLatin1(trailer));
  const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("/ID \\[[^\\]]*\\]")).match(QString::fromLatin1(trailer));
  // The number on the line after "startxref" is the offset of the previous cross-reference
  // section, which becomes /Prev.
  const QByteArray previous = pdf.mid(startxrefAt + 9).trimmed().split('\n').value(0).trimmed();
  const int infoNumber = Reference(trailer, "Info");
  const int rootNumber = Reference(trailer, "Root");
  if (!size.hasMatch() || infoNumber == 0 || rootNumber == 0 || previous.isEmpty()) return pdf;
  const FoundObject info = FindObject(pdf, infoNumber);
  // A catalog that is not found, or that has no /Metadata, gives 0 here. MetadataWithAuthor then
  // fails, and the PDF is left unchanged.
  const FoundObject metadata = FindObject(pdf, Reference(FindObject(pdf, rootNumber).body, "Metadata"));
  const QByteArray newInfo = InfoWithAuthor(info.body, author);
  const QByteArray newMetadata = MetadataWithAuthor(metadata.body, author);
  // Both rebuilds have to succeed, so that the information dictionary and the XMP never disagree
  // about the author.
  if (newInfo.isEmpty() || newMetadata.isEmpty()) return pdf;

  // The update: both objects anew, a cross-reference section for them and a trailer pointing back.
  QByteArray updated = pdf;
  // A new object has to start on a fresh line, so that FindObject's "\n"-prefixed search can find
  // it in a later update.
  if (!updated.endsWith('\n')) updated += '\n';
  QByteArray xref = "xref\n";
  const auto append = [&](const FoundObject& object, const QByteArray& body) {
    // The offset is taken before the object is appended, so it points at the "N 0 obj" line. Each
    // object gets its own one-entry subsection because the two numbers need not be adjacent.
    xref += QByteArray::number(object.number) + " 1\n" + XrefEntry(updated.size());
    updated += QByteArray::number(object.number) + " 0 obj\n" + body + "\nendobj\n";
  };
  append(info, newInfo);
  append(metadata, newMetadata);
  const qsizetype xrefAt = updated.size();
  updated += xref;
  // /Size is copied unchanged because no new object numbers are introduced.
  updated += "trailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Info " + QByteArray::number(infoNumber) +
             " 0 R\n/Root " + QByteArray::number(rootNumber) + " 0 R\n";
  if (id.hasMatch()) updated += id.captured(0).toLatin1() + "\n";
  updated += "/Prev " + previous + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
  return updated;
}

}  // namespace wzt::print
