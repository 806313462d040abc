// Page layout of the printed sheet with a simple measure (every character as wide as half its
// size): wrapping, and the placing rules no sheet may break — no block cut across pages unless
// it is taller than a page, nothing below the foot of the page, no heading left alone.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { PAGE, blockBuilder, layoutPages, withFooters, wrapText } from "../../../web/src/pdf/layout.js";

const MM_PER_PT = 25.4 / 72;
const measure = (text, size = 8) => Array.from(String(text)).length * size * MM_PER_PT * 0.5;
const at8 = (text) => measure(text, 8);
const charsPerMm = 1 / (8 * MM_PER_PT * 0.5);

describe("wrapText", () => {
  const cases = [
    ["a short text stays on one line", "Grit your teeth", 100, ["Grit your teeth"]],
    ["breaks at the last space that fits", "one two three four", 11 / charsPerMm, ["one two", "three four"]],
    ["keeps the lines of the text and drops empty ones", "first\n\nsecond", 100, ["first", "second"]],
    ["cuts a word longer than a line", "Aaaaaaaaaaaa bb", 5 / charsPerMm, ["Aaaaa", "aaaaa", "aa bb"]],
    ["cuts a long word after its last hyphen that fits", "Anna-Maria-Theresa-Louisa", 12 / charsPerMm, ["Anna-Maria-", "Theresa-", "Louisa"]],
    ["counts letters with accents as one each", "Zoë Årnesdóttir", 15 / charsPerMm, ["Zoë Årnesdóttir"]],
    ["nothing gives no lines", "", 50, []],
  ];
  for (const [name, text, width, lines] of cases) {
    test(name, () => {
      const wrapped = wrapText(text, width, at8);
      assert.deepEqual(wrapped, lines);
      for (const line of wrapped) assert.ok(at8(line) <= width + 1e-6, line);
    });
  }
});

// A block whose every line carries its id, so each line can be found on its page.
function tagged(id, lines, width) {
  const b = blockBuilder(width, measure);
  for (let i = 0; i < lines; i += 1) b.line(`${id}#${i}`, { size: 8 });
  return b.done();
}

function whereLines(pages) {
  const found = new Map();
  pages.forEach((page, index) => {
    for (const op of page.ops) {
      if (op.kind !== "text" || !op.text.includes("#")) continue;
      const [id, line] = op.text.split("#");
      if (!found.has(id)) found.set(id, []);
      found.get(id).push({ page: index, line: Number(line), y: op.y });
    }
  });
  return found;
}

describe("layoutPages", () => {
  const sizes = [3, 9, 2, 14, 5, 7, 1, 11, 6, 4, 8, 3, 12, 2, 9, 5, 10, 6, 7, 3];
  const layouts = [
    ["one column", 1],
    ["two columns", 2],
  ];
  for (const [name, columns] of layouts) {
    test(`${name}: every block stays whole on one page, in order, above the foot of the page`, () => {
      const sections = [0, 1, 2].map((s) => ({
        title: `Section ${s}`,
        columns,
        build: (width) => sizes.map((lines, i) => tagged(`s${s}b${i}`, lines, width)),
      }));
      const pages = layoutPages(sections, measure);
      assert.ok(pages.length > 1, "the fixture spans pages");
      const found = whereLines(pages);
      assert.equal(found.size, 3 * sizes.length);
      for (const [id, lines] of found) {
        assert.equal(new Set(lines.map((line) => line.page)).size, 1, `${id} is cut across pages`);
        assert.deepEqual(lines.map((line) => line.line), [...lines.keys()], `${id} lost or reordered a line`);
      }
      for (const page of pages) for (const op of page.ops) if (op.kind === "text") assert.ok(op.y <= PAGE.bottom, `${op.text} below the foot`);
      // Blocks keep their order: a later block is never on an earlier page.
      const order = [...found.values()].map((lines) => lines[0].page);
      assert.deepEqual(order, [...order].sort((a, b) => a - b));
      // A heading is followed by its first block on the same page.
      pages.forEach((page, index) => {
        for (const op of page.ops.filter((candidate) => /^SECTION \d$/.test(candidate.text ?? ""))) {
          const section = op.text.slice(-1);
          assert.equal(found.get(`s${section}b0`)[0].page, index, `${op.text} stands alone`);
        }
      });
    });
  }

  test("a block taller than a page is cut between its lines, each line printed once", () => {
    const pages = layoutPages([{ build: (width) => [tagged("long", 150, width), tagged("after", 2, width)] }], measure);
    const lines = whereLines(pages).get("long");
    assert.deepEqual(lines.map((line) => line.line), [...Array(150).keys()]);
    assert.ok(new Set(lines.map((line) => line.page)).size >= 2);
    for (const line of lines) assert.ok(line.y <= PAGE.bottom);
  });

  test("two columns fill the left one first: a lone block or the taller half stands on the left", () => {
    const sides = (sizesInLines) => {
      const pages = layoutPages([{ columns: 2, build: (width) => sizesInLines.map((lines, i) => tagged(`b${i}`, lines, width)) }], measure);
      return sizesInLines.map((_, i) => (pages[0].ops.find((op) => op.text === `b${i}#0`).x < PAGE.width / 2 ? "left" : "right"));
    };
    assert.deepEqual(sides([3]), ["left"]);
    assert.deepEqual(sides([3, 3]), ["left", "right"]);
    assert.deepEqual(sides([2, 2, 2]), ["left", "left", "right"]);
  });

  test("a section that may take two columns ends on the page it starts on when two columns fit", () => {
    // 65 lines of filler leave room for about 9 more under a heading; six 2-line blocks need 12 and
    // their gaps in one column, 6 in two.
    const filler = { build: (width) => [tagged("filler", 65, width)] };
    const cases = [
      ["fits in two columns", 2, 0, "two"],
      ["too long even for two columns: one column, running on to the next page", 8, 0, "one"],
    ];
    for (const [name, lines, page, columns] of cases) {
      const last = { title: "Last", fitColumns: true, build: (width) => [0, 1, 2, 3, 4, 5].map((i) => tagged(`l${i}`, lines, width)) };
      const pages = layoutPages([filler, last], measure);
      const found = whereLines(pages);
      assert.equal(found.get("l0")[0].page, page, name);
      const lefts = new Set(pages.flatMap((p) => p.ops.filter((op) => /^l\d#/.test(op.text ?? "")).map((op) => op.x < PAGE.width / 2)));
      assert.equal(lefts.size === 2 ? "two" : "one", columns, name);
    }
  });

  test("a flowing section fills the page and runs on between lines, two lines at least on each side", () => {
    // A page holds 78 lines; 60 of filler leave room for 16 more after the gaps.
    const cases = [
      // lines of filler, lines of the flowing block, where its first line lands, 0 when it stays whole
      ["runs on", 60, 30, 0, null],
      ["room for two lines only: the block moves whole", 74, 30, 1, 0],
      ["only one line would run on: the cut moves up", 60, 18, 0, null],
    ];
    for (const [name, fill, lines, page, onFirst] of cases) {
      const pages = layoutPages([{ build: (width) => [tagged("filler", fill, width)] }, { flow: true, build: (width) => [tagged("flow", lines, width)] }], measure);
      const flow = whereLines(pages).get("flow");
      assert.deepEqual(flow.map((line) => line.line), [...Array(lines).keys()], `${name}: every line once, in order`);
      assert.equal(flow[0].page, page, name);
      const first = flow.filter((line) => line.page === flow[0].page).length;
      if (onFirst === 0) assert.equal(first, lines, name);
      else assert.ok(first >= 2 && lines - first >= (first === lines ? 0 : 2), `${name}: ${first} of ${lines} on the first page`);
      for (const line of flow) assert.ok(line.y <= PAGE.bottom, name);
    }
  });

  test("a kept section moves whole to the next page instead of splitting", () => {
    const filler = { build: (width) => [tagged("filler", 70, width)] };
    const kept = { title: "Kept", keep: true, build: (width) => [tagged("k0", 4, width), tagged("k1", 4, width)] };
    const found = whereLines(layoutPages([filler, kept], measure));
    assert.equal(found.get("filler")[0].page, 0);
    assert.deepEqual([found.get("k0")[0].page, found.get("k1")[0].page], [1, 1]);
  });

  test("a footer too long for its line shortens the name with an ellipsis, keeps its tail, and stops short of the page number", () => {
    const right = (op) => op.x + measure(op.text, op.size);
    const cases = [
      ["Ash", " · sheet · Printed 1 May 2026", "Ash · sheet · Printed 1 May 2026"],
      ["B".repeat(400), " · sheet · Printed 1 May 2026", /^B+… · sheet · Printed 1 May 2026$/],
      ["Wide-name ".repeat(60), "", /^(Wide-name )+[\w-]*…$/],
    ];
    for (const [name, tail, expected] of cases) {
      const [page] = withFooters([{ ops: [] }], name, measure, tail);
      const [label, number] = page.ops.filter((op) => op.kind === "text");
      if (typeof expected === "string") assert.equal(label.text, expected);
      else assert.match(label.text, expected);
      assert.ok(right(label) < number.x, `${label.text.length} letters reach the page number`);
      if (label.text.includes("…")) assert.ok(right(label) > number.x - 20, "the shortened name uses the line");
    }
  });

  test("footers number every page among all", () => {
    const pages = withFooters([{ ops: [] }, { ops: [] }, { ops: [] }], "Ash · sheet", measure);
    const numbers = pages.map((page) => page.ops.find((op) => op.kind === "text" && op.text.startsWith("Page"))?.text);
    assert.deepEqual(numbers, ["Page 1 of 3", "Page 2 of 3", "Page 3 of 3"]);
  });
});
