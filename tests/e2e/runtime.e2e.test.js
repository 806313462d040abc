// The component runtime in real Chromium, where moving or replacing a node really drops focus,
// caret and scroll: a small page served in place of the application module.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useCompanion } from "./support/fixture.mjs";
import { APP_ENTRY } from "./support/host.mjs";

const open = useCompanion();

const PAGE_MODULE = String.raw`
import { createElement as h, useState } from "react";
import { createRoot } from "react-dom/client";

function Row({ id }) {
  return h("li", { id }, h("label", null, id, h("input", { id: id + "-field", defaultValue: "row " + id })));
}

function Page() {
  const [text, setText] = useState("hello");
  const [order, setOrder] = useState(["a", "b", "c"]);
  const [listTag, setListTag] = useState("div");
  const [sections, setSections] = useState(["x", "y"]);
  window.__test = { setOrder, setListTag, setSections };
  const lines = [];
  for (let i = 0; i < 60; i++) lines.push(h("p", { key: i }, "line " + i + " " + text));
  return h("main", null,
    h("input", { id: "typed", value: text, onChange: (event) => setText(event.target.value) }),
    h("p", { id: "echo" }, text),
    h("ul", null, order.map((id) => h(Row, { key: id, id }))),
    h(listTag, { id: "scroller", style: { height: "120px", overflow: "auto" } }, lines),
    sections.map((id) => h(Section, { key: id, id })));
}

// A keyed section that scrolls and holds a scroller of its own.
function Section({ id }) {
  const lines = (n) => Array.from({ length: n }, (_, i) => h("p", { key: i }, id + " line " + i));
  return h("section", { id: "sec-" + id, style: { height: "100px", overflow: "auto" } },
    h("div", { id: id + "-inner", style: { height: "60px", overflow: "auto" } }, lines(20)),
    lines(30));
}

createRoot(document.getElementById("root")).render(h(Page));
`;

async function runtimePage(t) {
  return open(t, {
    beforeOpen: (context, page) => page.route((url) => url.pathname === APP_ENTRY, (route) =>
      route.fulfill({ contentType: "text/javascript", body: PAGE_MODULE })),
  });
}

describe("the runtime in the browser", () => {
  test("typing keeps the same field, its focus and caret, while the page re-renders", async (t) => {
    const { page } = await runtimePage(t);
    await page.click("#typed");
    await page.evaluate(() => { document.getElementById("typed").__marked = true; });
    await page.keyboard.press("End");
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.type("XY");
    assert.equal(await page.textContent("#echo"), "helXYlo");
    assert.deepEqual(await page.evaluate(() => {
      const field = document.getElementById("typed");
      return [field.__marked, document.activeElement === field, field.selectionStart];
    }), [true, true, 5]);
  });

  test("a keyed reorder keeps the focused row's field focused, with its caret and typed text", async (t) => {
    const { page } = await runtimePage(t);
    await page.click("#c-field");
    await page.keyboard.press("End");
    await page.keyboard.type("!");
    await page.keyboard.press("ArrowLeft");
    // The row that moves to the front is the one the document has to move.
    await page.evaluate(() => window.__test.setOrder(["c", "a", "b"]));
    await page.waitForFunction(() => document.querySelector("ul li").id === "c");
    assert.deepEqual(await page.evaluate(() => {
      const field = document.getElementById("c-field");
      return [document.activeElement === field, field.selectionStart, field.value];
    }), [true, 5, "row c!"]);
    await page.keyboard.type("?");
    assert.equal(await page.inputValue("#c-field"), "row c?!");
  });

  test("a scrolled list keeps its offset on a re-render, and a replaced one gets it back", async (t) => {
    const { page } = await runtimePage(t);
    await page.locator("#scroller").evaluate((element) => { element.scrollTop = 300; });
    await page.waitForTimeout(50); // the scroll event arrives with the next frame
    await page.click("#typed");
    await page.keyboard.type("!");
    assert.equal(await page.locator("#scroller").evaluate((element) => element.scrollTop), 300);
    await page.evaluate(() => window.__test.setListTag("section"));
    await page.waitForSelector("section#scroller");
    assert.equal(await page.locator("#scroller").evaluate((element) => element.scrollTop), 300);
  });

  test("a keyed reorder keeps the scroll of the section it moves and of the scroller inside it", async (t) => {
    const { page } = await runtimePage(t);
    await page.evaluate(() => {
      document.getElementById("sec-y").scrollTop = 200;
      document.getElementById("y-inner").scrollTop = 90;
      document.getElementById("sec-x").scrollTop = 40;
    });
    await page.waitForTimeout(50); // the scroll events arrive with the next frame
    // "y" goes first: the document moves that section.
    await page.evaluate(() => window.__test.setSections(["y", "x"]));
    await page.waitForFunction(() => document.querySelector("section").id === "sec-y");
    assert.deepEqual(await page.evaluate(() => ["sec-y", "y-inner", "sec-x", "x-inner"].map((id) => document.getElementById(id).scrollTop)),
      [200, 90, 40, 0]);
  });
});
