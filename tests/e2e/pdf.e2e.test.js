// The printed sheet in Chromium against the real host: "Save PDF" opens the preview, "Download
// PDF" downloads a PDF whose text names the character (its first page is kept as a PNG under
// tests/e2e/artifacts/), printing shows only the sheet, and in the program's window the same
// button saves through the window's bridge and says where the file went.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { describe, test } from "node:test";
import { addToolScript, screenshot, useCompanion } from "./support/fixture.mjs";
import { saveOf } from "./support/play.mjs";
import { REPO_ROOT } from "./support/host.mjs";

const open = useCompanion();
const ARTIFACTS = join(REPO_ROOT, "tests", "e2e", "artifacts");
const NAME = "Zoë Årnesdóttir";
const PDF_TITLE = "Preview and Save the current character as PDF";
const AXE_SCRIPT = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

const zoe = {
  id: "char_1730000000000_zoe1",
  name: NAME,
  playerName: "Robin",
  race: "Human",
  totalLevel: 2,
  classLevels: { Cleric: 0, Diplomatic: 0, Fighter: 1, Monk: 0, Rogue: 1, Tinker: 0, Warlock: 0, Wizard: 0 },
  attributes: { STR: 3, DEX: 4, CON: 3, INT: 2, WIS: 2, CHA: 3 },
  currentHp: 9,
  focus: 2,
  coins: 73,
  socialLevel: 2,
  skills: [
    {
      id: "rogue_backstab",
      name: "Backstab",
      className: "Rogue",
      description: "When you attack a creature that has not noticed you, the attack deals 2 extra damage.",
      typeTags: ["Passive"],
      origin: "Class",
      exhausted: false,
    },
  ],
  inventory: [{ id: "inv_rope", name: "Hemp rope (10 spaces)", quantity: 2, category: "Gear", notes: "Strong enough to hold two people." }],
  equippedItems: [],
  attacks: [],
  activeConditions: ["Poisoned"],
  followers: [],
};
const save = saveOf(zoe);

async function openPreview(page, opener) {
  await opener.click();
  const dialog = page.locator('[data-dialog="pdf-preview"]');
  await dialog.locator("svg.vaelmoor-pdf-page").first().waitFor();
  return dialog;
}

describe("PDF sheet", () => {
  test("Save PDF → preview → Download PDF gives a PDF that names the character; Escape closes the preview", async (t) => {
    const { page, pageErrors } = await open(t, { save });
    await page.waitForSelector('[aria-label="Current hit points"]');
    const headerButton = page.locator(`nav.vaelmoor-nav-actions button[title="${PDF_TITLE}"]`);
    const dialog = await openPreview(page, headerButton);
    assert.ok(await page.evaluate(() => document.body.classList.contains("vaelmoor-pdf-open")));
    assert.equal(await headerButton.evaluate((button) => getComputedStyle(button).pointerEvents), "none", "the opener is inert while open");
    assert.ok(await page.evaluate(() => document.fonts.check('10px "VaelmoorSheet"')), "the preview draws in the sheet's font");
    await screenshot(page, "pdf-preview");

    const [download] = await Promise.all([page.waitForEvent("download"), dialog.getByRole("button", { name: "Download PDF" }).click()]);
    assert.equal(download.suggestedFilename(), `${NAME}.pdf`);
    mkdirSync(ARTIFACTS, { recursive: true });
    const file = join(ARTIFACTS, "sheet.pdf");
    await download.saveAs(file);
    assert.equal(readFileSync(file).subarray(0, 5).toString("latin1"), "%PDF-");
    const text = execFileSync("pdftotext", ["-enc", "UTF-8", file, "-"], { encoding: "utf8" });
    for (const expected of [NAME, "Fighter Lv.1, Rogue Lv.1", "Backstab", "2 × Hemp rope", "Conditions: Poisoned"]) assert.ok(text.includes(expected), expected);
    execFileSync("pdftoppm", ["-f", "1", "-l", "1", "-r", "80", "-png", "-singlefile", file, join(ARTIFACTS, "sheet-page-1")]);
    assert.match(await dialog.getByRole("status").textContent(), new RegExp(`^Downloaded ${NAME}\\.pdf`));

    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    assert.ok(!(await page.evaluate(() => document.body.classList.contains("vaelmoor-pdf-open"))));
    assert.equal(await page.evaluate((title) => document.activeElement?.getAttribute("title"), PDF_TITLE), PDF_TITLE, "the focus is back on the opener");
    assert.deepEqual(pageErrors, []);
  });

  test("printing with the preview open prints only the sheet's pages", async (t) => {
    const { page } = await open(t, { save });
    await page.waitForSelector('[aria-label="Current hit points"]');
    const dialog = await openPreview(page, page.locator(`main button[title="${PDF_TITLE}"]`));
    await page.emulateMedia({ media: "print" });
    const shown = await page.evaluate(() => ({
      header: getComputedStyle(document.querySelector("header")).display,
      chrome: [...document.querySelectorAll(".vaelmoor-pdf-chrome")].map((element) => getComputedStyle(element).display),
      pageWidth: document.querySelector(".vaelmoor-pdf-sheet").getBoundingClientRect().width,
    }));
    assert.equal(shown.header, "none");
    assert.deepEqual(shown.chrome, ["none", "none"]);
    assert.ok(Math.abs(shown.pageWidth - (210 / 25.4) * 96) < 2, `a page is ${shown.pageWidth}px wide`);
    await page.emulateMedia({ media: "screen" });
    assert.ok(await dialog.isVisible());
  });

  for (const [size, viewport] of [["desktop", { width: 1400, height: 900 }], ["phone", { width: 390, height: 844 }]]) {
    test(`the preview passes the accessibility audit and never widens the page (${size})`, async (t) => {
      const { page } = await open(t, { save });
      await page.setViewportSize(viewport);
      await page.waitForSelector('[aria-label="Current hit points"]');
      await openPreview(page, page.locator(`main button[title="${PDF_TITLE}"]`));
      await addToolScript(page, AXE_SCRIPT);
      const findings = await page.evaluate(async () => {
        const { violations } = await globalThis.axe.run(document.querySelector('[data-dialog="pdf-preview"]'), { resultTypes: ["violations"] });
        return violations.filter((v) => v.impact === "serious" || v.impact === "critical").map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(" | ")}`);
      });
      assert.deepEqual(findings, []);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth), 0);
      await screenshot(page, `pdf-preview-${size}`);
    });
  }

  test("in the program's window the button saves through the bridge and says where the file went", async (t) => {
    const { page } = await open(t, {
      save,
      beforeOpen: (context) =>
        context.addInitScript(() => {
          window.vaelmoorSavePdf = (id, name, data) => {
            window.__bridgeCalls = [...(window.__bridgeCalls ?? []), { id, name, head: atob(data).slice(0, 5) }];
            window.__vaelmoorSaveDone(id, { name, ok: true, path: `/home/robin/Downloads/${name}` });
            return Promise.resolve(null);
          };
        }),
    });
    await page.waitForSelector('[aria-label="Current hit points"]');
    const dialog = await openPreview(page, page.locator(`nav.vaelmoor-nav-actions button[title="${PDF_TITLE}"]`));
    await dialog.getByRole("button", { name: "Save PDF…" }).click();
    await page.waitForFunction(() => document.querySelector('[data-dialog="pdf-preview"] [role="status"]')?.textContent.startsWith("Saved"));
    assert.equal(await dialog.getByRole("status").textContent(), `Saved ${NAME}.pdf to /home/robin/Downloads/${NAME}.pdf.`);
    assert.deepEqual(await page.evaluate(() => window.__bridgeCalls.map(({ name, head }) => ({ name, head }))), [{ name: `${NAME}.pdf`, head: "%PDF-" }]);
  });
});
