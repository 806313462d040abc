// The sheet as a PDF file, written with jsPDF from the laid-out pages. The bundled font is
// embedded (jsPDF keeps only the glyphs used), so every name prints as written. The same record
// gives the same bytes: the creation date and the file id are fixed unless the player asks for
// the real date.
import { jsPDF } from "jspdf";
import { sheetData } from "./sheetData.js";
import { layoutSheet } from "./sheetLayout.js";
import { FONT_FILES, SHEET_FONT, base64Of, binaryString } from "./fontFiles.js";

export { FONT_FILES, SHEET_FONT, base64Of, binaryString };
export const FIXED_CREATION_DATE = "D:20000101000000+00'00'";

const pad = (n, width = 2) => String(n).padStart(width, "0");

/** A date in the PDF's own form, in UTC. */
export function pdfDate(date) {
  return `D:${date.getUTCFullYear()}${pad(date.getUTCMonth() + 1)}${pad(date.getUTCDate())}` +
    `${pad(date.getUTCHours())}${pad(date.getUTCMinutes())}${pad(date.getUTCSeconds())}+00'00'`;
}

// 128 bits from four FNV-1a passes with different seeds: the same text, the same id.
export function fileIdOf(text) {
  let hex = "";
  for (const seed of [0x811c9dc5, 0x01000193, 0x9e3779b9, 0x85ebca6b]) {
    let hash = seed >>> 0;
    for (let i = 0; i < text.length; i += 1) {
      hash ^= text.charCodeAt(i);
      hash = Math.imul(hash, 0x01000193) >>> 0;
    }
    hex += hash.toString(16).padStart(8, "0");
  }
  return hex.toUpperCase();
}

function createDocument(fonts) {
  const doc = new jsPDF({ unit: "mm", format: "a4", compress: true, putOnlyUsedFonts: true });
  for (const [style, file] of Object.entries(FONT_FILES)) {
    if (typeof fonts?.[style] !== "string" || fonts[style].length === 0) {
      throw new Error(`The sheet's font (${file}) is missing, so the PDF cannot be written.`);
    }
    doc.addFileToVFS(file, fonts[style]);
    doc.addFont(file, SHEET_FONT, style, "Identity-H");
  }
  doc.setFont(SHEET_FONT, "normal");
  return doc;
}

// Widths of texts in mm, in the embedded font.
function measurerOf(doc) {
  let current = "";
  return (text, size, bold) => {
    const key = `${bold ? "bold" : "normal"}/${size}`;
    if (key !== current) {
      doc.setFont(SHEET_FONT, bold ? "bold" : "normal");
      doc.setFontSize(size);
      current = key;
    }
    return doc.getTextWidth(String(text));
  };
}

function drawPages(doc, pages) {
  pages.forEach((page, index) => {
    if (index > 0) doc.addPage("a4", "portrait");
    for (const op of page.ops) {
      if (op.kind === "text") {
        doc.setFont(SHEET_FONT, op.bold ? "bold" : "normal");
        doc.setFontSize(op.size);
        doc.setTextColor(...op.color);
        doc.text(op.text, op.x, op.y);
        continue;
      }
      if (op.kind === "line") {
        doc.setDrawColor(...op.color);
        doc.setLineWidth(op.lineWidth);
        doc.line(op.x1, op.y1, op.x2, op.y2);
        continue;
      }
      if (op.fill) doc.setFillColor(...op.fill);
      if (op.stroke) {
        doc.setDrawColor(...op.stroke);
        doc.setLineWidth(op.lineWidth);
      }
      const style = op.fill && op.stroke ? "FD" : op.fill ? "F" : "S";
      if (op.kind === "rect") doc.rect(op.x, op.y, op.w, op.h, style);
      else if (op.kind === "circle") doc.circle(op.x, op.y, op.r, style);
    }
  });
}

// Marks that draw nothing of their own (spaces, joiners, emoji variation selectors) are never missed.
const INVISIBLE = /[\s\p{Cc}\p{Cf}\uFE00-\uFE0F]/u;

// Letters of the drawn texts that the embedded font has no glyph for: jsPDF leaves them out of
// the file, so the player is told which ones.
function unprintableLetters(doc, pages) {
  const maps = {};
  for (const style of Object.keys(FONT_FILES)) {
    doc.setFont(SHEET_FONT, style);
    maps[style] = doc.getFont().metadata?.cmap?.unicode?.codeMap ?? {};
  }
  const missing = new Set();
  for (const page of pages) {
    for (const op of page.ops) {
      if (op.kind !== "text") continue;
      const map = maps[op.bold ? "bold" : "normal"];
      for (const letter of String(op.text)) {
        if (!INVISIBLE.test(letter) && map[letter.codePointAt(0)] === undefined) missing.add(letter);
      }
    }
  }
  return [...missing];
}

const PRINT_DATE = new Intl.DateTimeFormat("en-GB", { day: "numeric", month: "long", year: "numeric", timeZone: "UTC" });

/**
 * The character sheet as a PDF.
 * @param {object} character the record
 * @param {{fonts: {normal: string, bold: string}, date?: Date|null}} options the font files as
 *   binary strings; `date` is the real date, printed and used as creation date, when the player asks
 * @returns {{pages: object[], bytes: Uint8Array, name: string, missing: string[]}} `missing`: the
 *   letters the font cannot draw, left out of the file
 */
export function buildSheetPdf(character, options = {}) {
  const { finish, ...sheet } = layOutSheetPdf(character, options);
  return { ...sheet, bytes: finish() };
}

/**
 * The sheet's pages, laid out in the embedded font, and `finish()`, which writes the PDF file
 * itself (the slow part) and answers its bytes: a preview can show the pages first.
 * @returns {{pages: object[], name: string, missing: string[], finish: () => Uint8Array}}
 */
export function layOutSheetPdf(character, { fonts, date = null } = {}) {
  const data = sheetData(character);
  const doc = createDocument(fonts);
  const measure = measurerOf(doc);
  const stamp = date ? `Printed ${PRINT_DATE.format(date)}` : "";
  const pages = layoutSheet(data, measure, stamp);
  const missing = unprintableLetters(doc, pages);
  let bytes = null;
  const finish = () => {
    if (bytes) return bytes;
    drawPages(doc, pages);
    doc.setProperties({
      title: `${data.identity.name} · character sheet`,
      subject: "Vaelmoor character sheet",
      author: data.identity.player,
      creator: "Vaelmoor Companion",
    });
    const created = date ? pdfDate(date) : FIXED_CREATION_DATE;
    doc.setCreationDate(created);
    doc.setFileId(fileIdOf(`${created}\n${JSON.stringify(character)}`));
    bytes = new Uint8Array(doc.output("arraybuffer"));
    return bytes;
  };
  return { pages, name: data.identity.name, missing, finish };
}
