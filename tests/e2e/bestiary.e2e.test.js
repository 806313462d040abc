// The bestiary and the followers in the browser against the real host: searching, recruiting an
// Evenfall Hound for a level-3 character, a creature's test rolled in the dice roller, a follower
// renamed and hurt, and all of it still there after a reload. Screenshots go to build/e2e-artifacts/.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { createRequire } from "node:module";
import { describe, test } from "node:test";
import { addToolScript, screenshot, useCompanion } from "./support/fixture.mjs";
import { nextDice, saveOf } from "./support/play.mjs";
import { SAVE_FILE_NAME } from "./support/host.mjs";

const open = useCompanion();

const sela = {
  id: "char_1730000000000_sla3",
  name: "Sela Thornwood",
  playerName: "Player 1",
  race: "Human",
  totalLevel: 3,
  classLevels: { Cleric: 0, Diplomatic: 0, Fighter: 3, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 },
  attributes: { STR: 4, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 1 },
  currentHp: 12,
  focus: 1,
  coins: 40,
  socialLevel: 1,
  skills: [],
  inventory: [],
  equippedItems: [],
  attacks: [
    { id: "attack_unarmed", name: "Bare hands (Fists / Kicks)", attribute: "STR", damageType: "Normal (Silver on Crit)", isMelee: true, weaponCategory: "bare-hands" },
  ],
  activeConditions: [],
  followers: [],
};

const save = saveOf(sela);

const AXE_SCRIPT = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

async function seriousFindings(page, label) {
  await addToolScript(page, AXE_SCRIPT);
  const results = await page.evaluate(async () => {
    const { violations } = await globalThis.axe.run(document, { resultTypes: ["violations"] });
    return violations
      .filter((violation) => violation.impact === "serious" || violation.impact === "critical")
      .map((violation) => `${violation.id} (${violation.impact}): ${violation.nodes.slice(0, 3).map((node) => node.target.join(" ")).join(" | ")}`);
  });
  return results.map((line) => `${label}: ${line}`);
}

const button = (scope, name) => scope.getByRole("button", { name, exact: true });
const countLine = (page) => page.locator("[data-bestiary-count]");
const search = (page) => page.locator("[data-bestiary-search]");
const follower = (page) => page.locator("[data-follower]");
const fileWritesSettled = (page) => page.evaluate(async () => (await import("/app/utils/storage.js")).whenSaveFileSettled());

async function showBestiaryView(page) {
  await button(page.locator("header"), "Bestiary & Followers").click();
  await page.getByRole("heading", { name: "Followers & Vaelmoor Bestiary" }).waitFor();
}

describe("bestiary", () => {
  test("search, recruit, roll a creature's test, rename, reload: the follower stays", async (t) => {
    const { page, host, pageErrors } = await open(t, { save });
    await page.waitForSelector('[aria-label="Current hit points"]');
    await showBestiaryView(page);
    await page.getByText("You do not have any followers in your party yet.").waitFor();

    await page.getByRole("tab", { name: "Complete Bestiary (134)" }).click();
    assert.equal(await countLine(page).textContent(), "Showing 134 of 134 creatures.");
    await search(page).pressSequentially("dragon");
    assert.equal(await countLine(page).textContent(), "Showing 6 of 134 creatures.");
    for (const name of ["Dracolich", "Dragon, cub", "Dragon, juvenile", "Dragon, mature", "Dragon, old", "Kobold"]) {
      await page.locator(`[data-monster]`).getByRole("heading", { name, exact: true }).waitFor();
    }
    await screenshot(page, "bestiary-search-dragon");

    // The Evenfall filter shows the Warlock's servants only, not every devil and demon.
    await search(page).fill("");
    await button(page, "🔮 Evenfall (Warlock)").click();
    assert.equal(await countLine(page).textContent(), "Showing 5 of 134 creatures.");
    const hound = page.locator('[data-monster="evenfall_hound"]');
    await hound.getByText("7 HP", { exact: true }).waitFor();
    await button(hound, "Recruit Follower: Evenfall Hound").click();
    await hound.getByText("Recruited!").waitFor();
    await page.getByRole("tab", { name: "Active Followers (1)" }).waitFor();

    // A creature's ability with a TN is rolled in the dice roller.
    await button(page, "All").click();
    await search(page).fill("acolyte");
    await nextDice(page, [2]);
    await button(page.locator('[data-monster="acolyte"]'), "Use · Cure wounds · 3/day · TN 3").click();
    const roller = page.getByRole("dialog", { name: "Dice Roller" });
    await roller.getByText("Acolyte: Cure wounds").first().waitFor();
    await roller.getByText("SUCCESS! Roll 2 <= TN 3.").first().waitFor();
    await screenshot(page, "bestiary-feature-roll");
    await page.getByLabel("Close dice roller").click();

    await page.getByRole("tab", { name: "Active Followers (1)" }).click();
    await follower(page).getByText("7 / 7 HP").waitFor();
    await button(follower(page), "Evenfall Hound: -1 HP").click();
    await follower(page).getByText("6 / 7 HP").waitFor();
    await button(follower(page), "Set a nickname for Evenfall Hound").click();
    const dialog = page.getByRole("dialog", { name: "Nome Personalizzato / Custom Nickname" });
    await dialog.getByPlaceholder("es. Ombra").waitFor();
    await page.keyboard.type("Ombra");
    await page.keyboard.press("Enter");
    await dialog.waitFor({ state: "detached" });
    await follower(page).getByRole("heading", { name: "Ombra (Evenfall Hound)" }).waitFor();
    await screenshot(page, "bestiary-followers");

    await fileWritesSettled(page);
    const file = JSON.parse(readFileSync(join(host.dir, SAVE_FILE_NAME), "utf8"));
    const saved = file.characters[0].followers[0];
    assert.deepEqual([saved.name, saved.customName, saved.currentHp, saved.maxHp], ["Ombra", "Ombra", 6, 7]);

    await page.reload();
    await page.waitForSelector('[aria-label="Current hit points"]');
    await showBestiaryView(page);
    await follower(page).getByRole("heading", { name: "Ombra (Evenfall Hound)" }).waitFor();
    await follower(page).getByText("6 / 7 HP").waitFor();
    assert.deepEqual(pageErrors, []);
  });

  // Cards are built as the end of the list comes near; leaving the tab or the view and coming
  // back must start again from the first cards and keep building them down to the last one.
  test("after the Followers tab or another view and back, scrolling still builds every card", async (t) => {
    const { page, pageErrors } = await open(t, { save });
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.waitForSelector('[aria-label="Current hit points"]');
    const cards = page.locator("[data-monster]");
    // The first cards and the steps that fill the screen, far short of the whole table.
    const FIRST_SCREEN_CARDS = 24;
    const scrollUntil = async (wanted) => {
      for (let turn = 0; turn < 80 && (await cards.count()) < wanted; turn += 1) {
        await page.mouse.wheel(0, 1500);
        await page.waitForTimeout(40);
      }
      return cards.count();
    };
    const openBestiaryTab = async () => {
      await page.getByRole("tab", { name: "Complete Bestiary (134)" }).click();
      await page.locator('[data-monster="acolyte"]').waitFor();
      await page.mouse.move(700, 600);
    };

    await showBestiaryView(page);
    await openBestiaryTab();
    assert.ok((await scrollUntil(18)) >= 18);
    assert.ok((await cards.count()) < 134, "part of the table is built");

    await page.getByRole("tab", { name: /^Active Followers/ }).click();
    await openBestiaryTab();
    assert.equal(await countLine(page).textContent(), "Showing 134 of 134 creatures.");
    assert.ok((await cards.count()) <= FIRST_SCREEN_CARDS, `a visit starts with the first cards, not ${await cards.count()}`);
    assert.equal(await scrollUntil(134), 134);

    await button(page.locator("header"), "Character Sheet").click();
    await page.waitForSelector('[aria-label="Current hit points"]');
    await showBestiaryView(page);
    await openBestiaryTab();
    assert.ok((await cards.count()) <= FIRST_SCREEN_CARDS, `a visit starts with the first cards, not ${await cards.count()}`);
    assert.equal(await scrollUntil(134), 134);
    assert.deepEqual(pageErrors, []);
  });

  for (const [name, viewport] of [["desktop", { width: 1400, height: 900 }], ["phone", { width: 390, height: 844 }]]) {
    test(`both tabs pass the accessibility audit and never widen the page (${name})`, async (t) => {
      const withFollower = { ...sela, followers: [{ id: "follower_wolf_1", name: "Fang", baseName: "Wolf", customName: "Fang", type: "living", currentHp: 2, maxHp: 5, attacks: "[M] 3 [STR or Prone]", isMount: false, isFlying: false, spacesPerMovement: 8 }] };
      const { page } = await open(t, { save: { ...save, characters: [withFollower] } });
      await page.setViewportSize(viewport);
      await page.waitForSelector('[aria-label="Current hit points"]');
      await showBestiaryView(page);
      await button(page, "Add Custom Follower").click();
      const findings = await seriousFindings(page, "followers");
      await page.getByRole("tab", { name: "Complete Bestiary (134)" }).click();
      await page.locator('[data-monster="acolyte"]').waitFor();
      findings.push(...(await seriousFindings(page, "bestiary")));
      await screenshot(page, `bestiary-${name}`);
      assert.deepEqual(findings, []);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth), 0);
    });
  }
});
