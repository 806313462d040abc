// A laid-out page drawn for the screen: the same operations the PDF writer draws, as an SVG
// image in millimetres, in the same font (the stylesheet serves it under this family name).
import { PAGE } from "./layout.js";
import { SHEET_FONT } from "./fontFiles.js";

const NS = "http://www.w3.org/2000/svg";
const MM_PER_PT = 25.4 / 72;
const rgb = (color) => `rgb(${color.join(",")})`;
const round = (n) => String(Math.round(n * 1000) / 1000);

function element(doc, tag, attributes) {
  const node = doc.createElementNS(NS, tag);
  for (const [name, value] of Object.entries(attributes)) if (value !== null && value !== undefined) node.setAttribute(name, value);
  return node;
}

function shapeAttributes(op) {
  return {
    fill: op.fill ? rgb(op.fill) : "none",
    stroke: op.stroke ? rgb(op.stroke) : "none",
    "stroke-width": op.stroke ? round(op.lineWidth) : null,
  };
}

/**
 * The page as an <svg> element.
 * @param {{ops: object[]}} page
 * @param {string} label what the image shows, for screen readers
 */
export function pageSvg(page, label, doc = globalThis.document) {
  const svg = element(doc, "svg", {
    viewBox: `0 0 ${PAGE.width} ${PAGE.height}`,
    class: "vaelmoor-pdf-page",
    role: "img",
    "aria-label": label,
    "font-family": `${SHEET_FONT}, "DejaVu Sans Condensed", "DejaVu Sans", sans-serif`,
  });
  svg.appendChild(element(doc, "rect", { x: 0, y: 0, width: PAGE.width, height: PAGE.height, fill: "#ffffff" }));
  for (const op of page.ops) {
    if (op.kind === "text") {
      const text = element(doc, "text", {
        x: round(op.x),
        y: round(op.y),
        "font-size": round(op.size * MM_PER_PT),
        "font-weight": op.bold ? "700" : "400",
        fill: rgb(op.color),
      });
      text.setAttribute("xml:space", "preserve");
      text.textContent = op.text;
      svg.appendChild(text);
    } else if (op.kind === "line") {
      svg.appendChild(element(doc, "line", {
        x1: round(op.x1), y1: round(op.y1), x2: round(op.x2), y2: round(op.y2), stroke: rgb(op.color), "stroke-width": round(op.lineWidth),
      }));
    } else if (op.kind === "rect") {
      svg.appendChild(element(doc, "rect", { x: round(op.x), y: round(op.y), width: round(op.w), height: round(op.h), ...shapeAttributes(op) }));
    } else if (op.kind === "circle") {
      svg.appendChild(element(doc, "circle", { cx: round(op.x), cy: round(op.y), r: round(op.r), ...shapeAttributes(op) }));
    }
  }
  return svg;
}
