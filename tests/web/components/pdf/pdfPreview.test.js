// The PDF preview screen: it shows the sheet's pages, marks the page while open, closes on
// Escape with the focus back on its opener, and its one button saves — through the window's
// bridge with every outcome told to the player, or as a download in a plain browser.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { createDom, installDomGlobals } from "../../support/dom.mjs";
import { importFresh } from "../../support/modules.mjs";
import { ACCENTED_NAME, sheetFonts, twoPageStarter } from "../../pdf/sheetFixtures.js";

const fonts = sheetFonts();
const FILE_NAME = `${ACCENTED_NAME}.pdf`;

async function flush() {
  for (let i = 0; i < 5; i += 1) {
    await new Promise((resolve) => setTimeout(resolve, 0));
    for (let j = 0; j < 10; j += 1) await Promise.resolve();
  }
  // The PDF writer is loaded on first use, and the file is written after the pages show: a
  // preview still preparing its sheet is waited for.
  for (let waited = 0; waited < 10_000 && globalThis.document?.querySelector('[data-dialog="pdf-preview"][aria-busy="true"]'); waited += 10) {
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

const labelOf = (element) =>
  [...element.childNodes].filter((node) => !node.classList?.contains("lucide-icon")).map((node) => node.textContent).join("").trim();

async function setup(t, bridge, character = twoPageStarter()) {
  const dom = createDom();
  const restore = installDomGlobals(dom.window);
  t.after(async () => {
    restore();
    await dom.close();
  });
  if (bridge) dom.window.vaelmoorSavePdf = bridge;
  const [react, { PdfPreview }] = await importFresh("react", "src/components/pdf/PdfPreview.js");
  const h = react.createElement;
  const builds = { count: 0 };
  const shown = { rerender: null };
  function Host() {
    const [open, setOpen] = react.useState(false);
    // The page's other changes render the preview again, with the record as it then is.
    const [page, setPage] = react.useState({ renders: 0, character });
    shown.rerender = (character = { ...page.character }) => setPage({ renders: page.renders + 1, character });
    return h(
      "div",
      null,
      h("button", { type: "button", id: "preview-opener", onClick: () => setOpen(true) }, "Save PDF"),
      h("span", { id: "page-renders" }, String(page.renders)),
      h(PdfPreview, { isOpen: open, character: page.character, onClose: () => setOpen(false), loadFonts: async () => { builds.count += 1; return fonts; } }),
    );
  }
  react.__mount(dom.root, h(Host));
  await flush();
  const click = async (element) => {
    assert.ok(element, "the element to click exists");
    element.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
    await flush();
  };
  const dialog = () => dom.document.querySelector('[data-dialog="pdf-preview"]');
  const saveButton = () => [...(dialog()?.querySelectorAll("button") ?? [])].find((b) => /PDF/.test(labelOf(b)));
  const status = () => dialog().querySelector('[role="status"]')?.textContent ?? "";
  const opener = dom.document.getElementById("preview-opener");
  opener.focus();
  await click(opener);
  const rerender = async (character) => {
    shown.rerender(character);
    await flush();
  };
  return { dom, click, dialog, saveButton, status, opener, builds, rerender };
}

const decoded = (base64) => Buffer.from(base64, "base64").toString("latin1");

describe("PDF preview", () => {
  test("shows every page of the sheet, marks the page while open, and Escape closes it with the focus back", async (t) => {
    const { dom, dialog, saveButton, opener } = await setup(t);
    assert.ok(dom.document.body.classList.contains("vaelmoor-pdf-open"));
    const pages = [...dialog().querySelectorAll("svg.vaelmoor-pdf-page")];
    assert.deepEqual(pages.map((page) => page.getAttribute("aria-label")), ["Page 1 of 2", "Page 2 of 2"]);
    assert.ok([...pages[0].querySelectorAll("text")].some((text) => text.textContent === ACCENTED_NAME));
    assert.match(dialog().textContent, /2 pages · \d+ KB/);
    assert.equal(labelOf(saveButton()), "Download PDF");
    assert.equal(dom.document.activeElement, saveButton());
    dom.document.dispatchEvent(new dom.window.KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    await flush();
    assert.equal(dialog(), null);
    assert.ok(!dom.document.body.classList.contains("vaelmoor-pdf-open"));
    assert.equal(dom.document.activeElement, opener);
  });

  test("the sheet is built once per content: not again for an equal record or another render, again for a change or the date box", async (t) => {
    const { dom, dialog, builds, rerender, click } = await setup(t);
    assert.equal(builds.count, 1);
    await rerender();
    await rerender();
    assert.equal(dom.document.getElementById("page-renders").textContent, "2");
    assert.equal(builds.count, 1, "an equal copy of the record builds nothing");
    await rerender({ ...twoPageStarter(), name: "Another Name" });
    assert.equal(builds.count, 2);
    assert.ok([...dialog().querySelectorAll("svg.vaelmoor-pdf-page text")].some((text) => text.textContent === "Another Name"));
    await click(dialog().querySelector('input[type="checkbox"]'));
    assert.equal(builds.count, 3);
  });

  test("opened again for an unchanged character it shows the document drawn before; a changed one is drawn anew", async (t) => {
    const { dom, dialog, builds, rerender, click, opener } = await setup(t);
    const escape = async () => {
      dom.document.dispatchEvent(new dom.window.KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
      await flush();
    };
    const firstPage = dialog().querySelector("svg.vaelmoor-pdf-page");
    await escape();
    await rerender();
    opener.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
    await Promise.resolve();
    await Promise.resolve();
    assert.equal(dialog().querySelectorAll("svg.vaelmoor-pdf-page").length, 2, "the pages are there at the first render");
    await flush();
    assert.equal(builds.count, 1);
    assert.equal(dialog().querySelector("svg.vaelmoor-pdf-page"), firstPage, "the drawn page itself is kept");
    await escape();
    await rerender({ ...twoPageStarter(), name: "Another Name" });
    await click(opener);
    assert.equal(builds.count, 2);
    assert.ok([...dialog().querySelectorAll("svg.vaelmoor-pdf-page text")].some((text) => text.textContent === "Another Name"));
  });

  test("names the letters of the sheet that its font cannot print, and says nothing when it can print them all", async (t) => {
    const cases = [
      [ACCENTED_NAME, null],
      ["李小龍 Đặng", "The sheet's font has no letters for 李 小 龍; the PDF leaves them out."],
    ];
    for (const [name, note] of cases) {
      const { dialog } = await setup(t, undefined, twoPageStarter(name));
      assert.equal(dialog().querySelector('[role="note"]')?.textContent ?? null, note, name);
    }
  });

  test("in a browser the button downloads the PDF under the character's name", async (t) => {
    const { dom, click, saveButton, status } = await setup(t);
    const blobs = [];
    dom.window.URL.createObjectURL = (blob) => {
      blobs.push(blob);
      return "blob:sheet";
    };
    dom.window.URL.revokeObjectURL = () => {};
    const downloads = [];
    dom.document.addEventListener("click", (event) => {
      if (event.target.tagName === "A") {
        downloads.push({ name: event.target.download, href: event.target.getAttribute("href") });
        event.preventDefault();
      }
    }, true);
    await click(saveButton());
    assert.deepEqual(downloads, [{ name: FILE_NAME, href: "blob:sheet" }]);
    assert.equal(blobs[0].type, "application/pdf");
    assert.match(Buffer.from(await blobs[0].arrayBuffer()).toString("latin1", 0, 5), /^%PDF-/);
    assert.match(status(), new RegExp(`^Downloaded ${FILE_NAME}`));
  });

  // How the window answers a request: the callback (before or after the call settles), or a refusal.
  const outcomes = [
    ["saved", (done) => done({ name: FILE_NAME, ok: true, path: `/home/robin/Downloads/${FILE_NAME}` }), `Saved ${FILE_NAME} to /home/robin/Downloads/${FILE_NAME}.`],
    ["cancelled", (done) => done({ cancelled: true }), "Saving was cancelled; no file was written."],
    ["a write error", (done) => done({ error: "open /root/x.pdf: permission denied" }), "The PDF could not be saved: open /root/x.pdf: permission denied"],
    ["an error inside the save job", (done) => done({ error: "internal error: boom" }), "The PDF could not be saved: internal error: boom"],
    ["a refusal", () => Promise.reject(new Error("the PDF data is not valid")), "The PDF could not be saved: the PDF data is not valid"],
    ["a refusal as plain text", () => Promise.reject("the PDF data is not valid"), "The PDF could not be saved: the PDF data is not valid"],
  ];
  for (const [name, answer, told] of outcomes) {
    test(`in the window "Save PDF…" hands the PDF to the bridge; ${name} is told`, async (t) => {
      const calls = [];
      const bridge = (id, suggested, data) => {
        calls.push({ id, suggested, data });
        const done = (result) => globalThis.window.__vaelmoorSaveDone(id, result);
        return answer(done) ?? Promise.resolve(null);
      };
      const { click, saveButton, status } = await setup(t, bridge);
      assert.equal(labelOf(saveButton()), "Save PDF…");
      await click(saveButton());
      assert.equal(calls.length, 1);
      assert.equal(typeof calls[0].id, "string");
      assert.equal(calls[0].suggested, FILE_NAME);
      assert.match(calls[0].data, /^[A-Za-z0-9+/]+=*$/);
      assert.match(decoded(calls[0].data), /^%PDF-[\s\S]*%%EOF\s*$/);
      assert.equal(status(), told);
    });
  }

  test("while the dialog is open the button waits; a result for another request does not end the wait", async (t) => {
    const calls = [];
    const bridge = (id) => {
      calls.push(id);
      return Promise.resolve(null);
    };
    const { click, saveButton, status, dom } = await setup(t, bridge);
    const before = [];
    dom.window.__vaelmoorSaveDone = (...args) => before.push(args);
    await click(saveButton());
    assert.equal(status(), "Choose where to save the sheet in the Save As dialog…");
    assert.equal(saveButton().getAttribute("aria-disabled"), "true");
    await click(saveButton());
    assert.equal(calls.length, 1, "a second click while waiting sends nothing");
    dom.window.__vaelmoorSaveDone("someone-else", { ok: true, path: "/x.pdf", name: "x.pdf" });
    await flush();
    assert.deepEqual(before, [["someone-else", { ok: true, path: "/x.pdf", name: "x.pdf" }]], "handed to the callback that was there before");
    assert.equal(status(), "Choose where to save the sheet in the Save As dialog…");
    dom.window.__vaelmoorSaveDone(calls[0], { cancelled: true });
    await flush();
    assert.equal(status(), "Saving was cancelled; no file was written.");
    assert.equal(saveButton().getAttribute("aria-disabled"), "false");
  });
});
