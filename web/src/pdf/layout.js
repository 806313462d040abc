// Page layout of the printed sheet, as pure functions: blocks are measured (text wrapped with a
// measuring function, their height known), then placed on A4 pages in one or two columns. A
// block is never cut across pages unless it alone is taller than a page, or its section lets its
// text flow on; then it is cut between two of its lines. The result is a list of pages of drawing operations in millimetres, which
// the PDF writer and the on-screen preview both draw.

export const PAGE = Object.freeze({ width: 210, height: 297, margin: 12, bottom: 282, footer: 289 });
export const CONTENT_WIDTH = PAGE.width - 2 * PAGE.margin;
export const COLUMN_GAP = 6;
export const COLUMN_WIDTH = (CONTENT_WIDTH - COLUMN_GAP) / 2;
export const BLOCK_GAP = 2.2;
const SECTION_GAP = 4;

const MM_PER_PT = 25.4 / 72;
const LINE_FACTOR = 1.22;
const BASELINE_FACTOR = 0.93;

export const INK = Object.freeze([20, 20, 20]);
export const MUTED = Object.freeze([95, 95, 95]);
export const RULE = Object.freeze([150, 150, 150]);
export const SHADE = Object.freeze([232, 232, 232]);

/** Height in mm of one line of text of this size in points. */
export const lineHeight = (size) => size * MM_PER_PT * LINE_FACTOR;

function breakWord(word, width, fits) {
  const pieces = [];
  let piece = "";
  for (const char of Array.from(word)) {
    if (piece && !fits(piece + char, width)) {
      // A hyphenated name breaks after a hyphen rather than inside one of its parts.
      const hyphen = piece.lastIndexOf("-");
      const cut = hyphen > 0 && hyphen < piece.length - 1 ? hyphen + 1 : piece.length;
      pieces.push(piece.slice(0, cut));
      piece = piece.slice(cut) + char;
    } else piece += char;
  }
  if (piece) pieces.push(piece);
  return pieces;
}

/**
 * The text broken into lines no wider than `width`: at spaces, and inside a word only when the
 * word alone is wider than a line. Line breaks in the text are kept; empty lines are dropped.
 * @param {string} value
 * @param {number} width in mm
 * @param {(text: string) => number} measure width in mm of a text at the size in use
 */
export function wrapText(value, width, measure) {
  const fits = (candidate) => measure(candidate) <= width + 1e-6;
  const lines = [];
  for (const paragraph of String(value ?? "").split(/\r?\n/)) {
    let line = "";
    for (const word of paragraph.split(/\s+/).filter(Boolean)) {
      const candidate = line ? `${line} ${word}` : word;
      if (fits(candidate)) {
        line = candidate;
        continue;
      }
      if (line) lines.push(line);
      if (fits(word)) line = word;
      else {
        const pieces = breakWord(word, width, fits);
        lines.push(...pieces.slice(0, -1));
        line = pieces[pieces.length - 1] ?? "";
      }
    }
    if (line) lines.push(line);
  }
  return lines;
}

/**
 * Builds one block of a given width from the top down. `measure(text, size, bold)` gives the
 * width in mm. Every text line records the place below it as a point where the block may be cut.
 */
export function blockBuilder(width, measure) {
  const ops = [];
  const breaks = [];
  let y = 0;
  const api = {
    width,
    measure,
    get y() {
      return y;
    },
    /** One line of text at x (mm from the block's left), advancing by its line height. */
    line(value, { x = 0, size = 8, bold = false, color = INK, align = "left" } = {}) {
      const textX = align === "right" ? x - measure(value, size, bold) : align === "center" ? x - measure(value, size, bold) / 2 : x;
      ops.push({ kind: "text", x: textX, y: y + size * MM_PER_PT * BASELINE_FACTOR, text: String(value), size, bold, color });
      y += lineHeight(size);
      breaks.push(y);
      return api;
    },
    /** Wrapped text within `wrap` mm (the rest of the block's width by default). */
    paragraph(value, { x = 0, wrap = width - x, size = 8, bold = false, color = INK, prefix = "" } = {}) {
      const lines = wrapText(prefix ? `${prefix} ${value}` : value, wrap, (candidate) => measure(candidate, size, bold));
      for (const line of lines) api.line(line, { x, size, bold, color });
      return api;
    },
    /** A text drawn at a place of its own, leaving the flow where it is. */
    place(value, { x, y: at, size = 8, bold = false, color = INK, align = "left" }) {
      const textX = align === "right" ? x - measure(value, size, bold) : align === "center" ? x - measure(value, size, bold) / 2 : x;
      ops.push({ kind: "text", x: textX, y: at + size * MM_PER_PT * BASELINE_FACTOR, text: String(value), size, bold, color });
      return api;
    },
    rect(x, top, w, h, { stroke = RULE, fill = null, lineWidth = 0.25 } = {}) {
      ops.push({ kind: "rect", x, y: top, w, h, stroke, fill, lineWidth });
      return api;
    },
    circle(x, cy, r, { stroke = RULE, fill = null, lineWidth = 0.25 } = {}) {
      ops.push({ kind: "circle", x, y: cy, r, stroke, fill, lineWidth });
      return api;
    },
    rule(x1, top, x2, { color = RULE, lineWidth = 0.2 } = {}) {
      ops.push({ kind: "line", x1, y1: top, x2, y2: top, color, lineWidth });
      return api;
    },
    gap(mm) {
      y += mm;
      return api;
    },
    /** Moves the flow to at least `mm` from the block's top (below a drawn frame, say). */
    reach(mm) {
      y = Math.max(y, mm);
      return api;
    },
    done({ splittable = true } = {}) {
      return { height: y, ops, breaks: splittable ? breaks.filter((at) => at < y) : [] };
    },
  };
  return api;
}

function moved(op, dx, dy) {
  if (op.kind === "line") return { ...op, x1: op.x1 + dx, x2: op.x2 + dx, y1: op.y1 + dy, y2: op.y2 + dy };
  return { ...op, x: op.x + dx, y: op.y + dy };
}

// Where an operation belongs when a block is cut: a text by the middle of its line, a shape by
// its top (a hair below, so one drawn on a line's top edge stays with that line).
const placeOf = (op) => {
  if (op.kind === "text") return op.y - op.size * MM_PER_PT * 0.5;
  if (op.kind === "line") return op.y1 + 0.01;
  if (op.kind === "circle") return op.y - op.r + 0.01;
  return op.y + 0.01;
};

// A block taller than a page, in pieces that each fit one: cut at the last line that fits.
function fitToPage(block, room) {
  const pieces = [];
  let rest = block;
  while (rest.height > room) {
    const [head, tail] = cutBlock(rest, room);
    if (!tail) break;
    pieces.push(head);
    rest = tail;
  }
  pieces.push(rest);
  return pieces;
}

function cutBlock(block, room) {
  const at = [...block.breaks].reverse().find((point) => point <= room) ?? block.breaks[0];
  if (at === undefined || at >= block.height) return [block, null];
  const head = { height: at, ops: block.ops.filter((op) => placeOf(op) < at), breaks: block.breaks.filter((p) => p < at) };
  const tail = {
    height: block.height - at,
    ops: block.ops.filter((op) => placeOf(op) >= at).map((op) => moved(op, 0, -at)),
    breaks: block.breaks.filter((p) => p > at).map((p) => p - at),
  };
  return [head, tail];
}

// Text that flows across a page keeps at least this many lines on each side of the cut.
const FLOW_LINES = 2;

// The height of a flowing block's first lines: its own label (when its first line is one) and
// FLOW_LINES more, or the whole block when it is that short.
const flowStart = (block) => block.breaks[FLOW_LINES] ?? block.height;

// A flowing block cut to fill the `room` left on a page: [head, tail], or null when no cut
// leaves enough lines on both sides.
function flowCut(block, room) {
  const lines = block.breaks.length + 1;
  for (let i = block.breaks.length - 1; i >= FLOW_LINES; i -= 1) {
    const at = block.breaks[i];
    if (at <= room && lines - (i + 1) >= FLOW_LINES) return cutBlock(block, at);
  }
  return null;
}

const stackHeight = (blocks) => blocks.reduce((sum, block, i) => sum + block.height + (i > 0 ? BLOCK_GAP : 0), 0);

// The split of the blocks into a left and a right column that makes the taller one shortest;
// of equal ones the fuller left column, so a lone block never stands on the right.
function balancedSplit(blocks, room) {
  let best = null;
  for (let k = 0; k <= blocks.length; k += 1) {
    const tallest = Math.max(stackHeight(blocks.slice(0, k)), stackHeight(blocks.slice(k)));
    if (tallest <= room && (!best || tallest <= best.tallest)) best = { k, tallest };
  }
  return best;
}

// How many blocks, from the first, fit into one column of `room`.
function fillCount(blocks, room) {
  let used = 0;
  let count = 0;
  for (const block of blocks) {
    const next = used + (count > 0 ? BLOCK_GAP : 0) + block.height;
    if (next > room) break;
    used = next;
    count += 1;
  }
  return count;
}

/**
 * Places the sections on pages.
 * @param {{title?: string, columns?: 1|2, keep?: boolean, fitColumns?: boolean, flow?: boolean, build: (width: number) => object[]}[]} sections
 *   each section's blocks, built for the width they get; `keep` moves the whole section to a new
 *   page when it does not fit where it would start; `fitColumns` sets a one-column section in two
 *   columns when only that lets it end on the page where it starts; `flow` lets its text run on
 *   to the next page between two lines instead of leaving the rest of the page empty
 * @param {(text: string, size: number, bold: boolean) => number} measure
 * @returns {{ops: object[]}[]} the pages
 */
export function layoutPages(sections, measure) {
  const pages = [{ ops: [] }];
  const top = PAGE.margin;
  let y = top;
  const newPage = () => {
    pages.push({ ops: [] });
    y = top;
  };
  const put = (block, x, at) => pages[pages.length - 1].ops.push(...block.ops.map((op) => moved(op, x, at)));
  const room = () => PAGE.bottom - y;

  const tallest = PAGE.bottom - top;
  const stack = (list, x) => {
    let at = y;
    for (const block of list) {
      put(block, x, at);
      at += block.height + BLOCK_GAP;
    }
  };

  const built = (section, columns) =>
    section.build(columns === 2 ? COLUMN_WIDTH : CONTENT_WIDTH).filter((block) => block && block.height > 0).flatMap((block) => fitToPage(block, tallest));

  for (const [index, section] of sections.entries()) {
    let columns = section.columns === 2 ? 2 : 1;
    let blocks = built(section, columns);
    if (blocks.length === 0) continue;
    if (index > 0 && y > top) y += SECTION_GAP;
    const heading = section.title ? headingBlock(section.title, measure) : null;
    const headHeight = heading ? heading.height + BLOCK_GAP : 0;
    // A section that may take two columns does so when that lets it end on this page.
    if (section.fitColumns && columns === 1 && y > top && headHeight + stackHeight(blocks) > room()) {
      const narrow = built(section, 2);
      if (balancedSplit(narrow, room() - headHeight)) {
        columns = 2;
        blocks = narrow;
      }
    }
    const whole = columns === 2 ? balancedSplit(blocks, Infinity).tallest : stackHeight(blocks);
    // A heading never stands alone at the foot of a page; a kept section moves whole; a flowing
    // one needs room for the start of its first block only.
    const firstNeeds = headHeight + (section.keep ? whole : section.flow && columns === 1 ? flowStart(blocks[0]) : blocks[0].height);
    if (y > top && firstNeeds > room()) newPage();
    if (heading) {
      put(heading, PAGE.margin, y);
      y += headHeight;
    }
    while (blocks.length > 0) {
      if (columns !== 2) {
        if (blocks[0].height > room() && y > top) {
          const pieces = section.flow ? flowCut(blocks[0], room()) : null;
          if (pieces) {
            put(pieces[0], PAGE.margin, y);
            blocks = [pieces[1], ...blocks.slice(1)];
          }
          newPage();
        }
        put(blocks[0], PAGE.margin, y);
        y += blocks[0].height + BLOCK_GAP;
        blocks = blocks.slice(1);
        continue;
      }
      const split = balancedSplit(blocks, room());
      if (split) {
        stack(blocks.slice(0, split.k), PAGE.margin);
        stack(blocks.slice(split.k), PAGE.margin + COLUMN_WIDTH + COLUMN_GAP);
        y += split.tallest + BLOCK_GAP;
        break;
      }
      // Newspaper order: the left column to the foot of the page, then the right one.
      const left = fillCount(blocks, room());
      if (left === 0) {
        newPage();
        continue;
      }
      stack(blocks.slice(0, left), PAGE.margin);
      blocks = blocks.slice(left);
      const right = fillCount(blocks, room());
      stack(blocks.slice(0, right), PAGE.margin + COLUMN_WIDTH + COLUMN_GAP);
      blocks = blocks.slice(right);
      if (blocks.length > 0) newPage();
    }
  }
  return pages.filter((page, i) => i === 0 || page.ops.length > 0);
}

function headingBlock(title, measure) {
  const b = blockBuilder(CONTENT_WIDTH, measure);
  b.rect(0, 0, CONTENT_WIDTH, 5.6, { stroke: null, fill: SHADE });
  b.place(title.toUpperCase(), { x: 2, y: 1.1, size: 9, bold: true });
  b.reach(5.6);
  return b.done({ splittable: false });
}

// Room between the footer's label and the page number.
const FOOTER_GAP = 4;

/** The longest start of `value` that fits `width` with an ellipsis after it (all of it when it fits). */
export function shortened(value, width, fits) {
  const text = String(value);
  if (fits(text, width)) return text;
  const letters = Array.from(text);
  let low = 0;
  let high = letters.length;
  while (low < high) {
    const mid = Math.ceil((low + high) / 2);
    if (fits(`${letters.slice(0, mid).join("").trimEnd()}…`, width)) low = mid;
    else high = mid - 1;
  }
  return `${letters.slice(0, low).join("").trimEnd()}…`;
}

/**
 * The footer of every page: whose sheet it is and the page number among all. A name too long
 * for the line is shortened; the `tail` after it is kept whole.
 */
export function withFooters(pages, label, measure, tail = "") {
  const fits = (text, width) => measure(text, 7, false) <= width;
  return pages.map((page, i) => {
    const number = `Page ${i + 1} of ${pages.length}`;
    const room = CONTENT_WIDTH - measure(number, 7, false) - FOOTER_GAP;
    const text = `${shortened(label, room - measure(tail, 7, false), fits)}${tail}`;
    const footer = blockBuilder(CONTENT_WIDTH, measure);
    footer.rule(0, 0, CONTENT_WIDTH, { color: RULE });
    footer.place(text, { x: 0, y: 1.2, size: 7, color: MUTED });
    footer.place(number, { x: CONTENT_WIDTH, y: 1.2, size: 7, color: MUTED, align: "right" });
    return { ops: [...page.ops, ...footer.done().ops.map((op) => moved(op, PAGE.margin, PAGE.footer - 2))] };
  });
}
