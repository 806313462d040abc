// The racial use buttons and the Monk's "×" on the sheet, against the real host: an Elf opens
// Mystic sight, a Shapechanger takes and leaves her hybrid form, a Monk ends Iron body.
// Screenshots at a desktop and a phone size go to build/e2e-artifacts/.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { screenshot, useCompanion } from "./support/fixture.mjs";
import { openSheet, saveOf } from "./support/play.mjs";
import { storedCopy, waitForCopy } from "./support/localCopy.mjs";

const open = useCompanion();

const levels = (own) => ({ Cleric: 0, Diplomatic: 0, Fighter: 0, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0, ...own });

function hero(id, name, members) {
  return {
    id, name, playerName: "Player 1", totalLevel: 2, classLevels: levels({ Fighter: 2 }),
    attributes: { STR: 3, DEX: 3, CON: 3, INT: 2, WIS: 3, CHA: 2 }, currentHp: 10, focus: 3, coins: 0,
    socialLevel: 1, skills: [], inventory: [], equippedItems: [], attacks: [], activeConditions: [], followers: [],
    ...members,
  };
}

const sheetOf = (t, character) => openSheet(open, t, { save: saveOf(character) });

const focus = (page) => page.locator('[aria-label="Current Focus"] span').first().textContent().then(Number);
const defense = (page) => page.locator('[aria-label="Defense"] span').first().textContent().then(Number);
const skillRow = (page, name) => page.locator("li[data-skill-id]", { hasText: name });
const stored = async (page) => (await storedCopy(page)).characters[0];

async function bothSizes(page, name) {
  await page.setViewportSize({ width: 1400, height: 900 });
  await screenshot(page, `${name}-1400`);
  await page.setViewportSize({ width: 390, height: 844 });
  await screenshot(page, `${name}-390`);
  await page.setViewportSize({ width: 1280, height: 800 });
}

describe("racial use buttons and the Monk's dismissals", () => {
  test("an Elf's Mystic sight costs 1 Focus and shows Magesight", async (t) => {
    const { page, pageErrors } = await sheetOf(t, hero("char_1730000000000_elf1", "Ilyra Moonshade", { race: "Elf" }));
    await skillRow(page, "Mystic sight").getByRole("button", { name: "Use (1 Focus)", exact: true }).click();
    await page.locator("main").getByText("Magesight", { exact: true }).first().waitFor();
    assert.equal(await focus(page), 2);
    await bothSizes(page, "racial-magesight");
    assert.deepEqual(pageErrors, []);
  });

  test("a Shapechanger's hybrid bear form raises Defense to 2 and ending it lowers it again", async (t) => {
    const { page, pageErrors } = await sheetOf(
      t,
      hero("char_1730000000000_shp1", "Brana Thornpelt", { race: "Shapechanger", shapechangerAnimal: "Bear", shapechangerAnimalGroup: "ursid" }),
    );
    assert.equal(await defense(page), 0);
    const hybrid = skillRow(page, "Hybrid form");
    await hybrid.getByRole("button", { name: "Use (1 Focus)", exact: true }).click();
    await hybrid.getByRole("button", { name: "End Form", exact: true }).waitFor();
    await page.locator("main").getByText("Racial: Shapechanger Hybrid form (Bear) — Defense 2.").first().waitFor();
    assert.equal(await defense(page), 2);
    assert.equal(await focus(page), 2);
    await bothSizes(page, "racial-hybrid-form");
    await hybrid.getByRole("button", { name: "End Form", exact: true }).click();
    await hybrid.getByRole("button", { name: "Use (1 Focus)", exact: true }).waitFor();
    assert.equal(await defense(page), 0);
    assert.equal((await stored(page)).shapechangerForm, undefined);
    assert.deepEqual(pageErrors, []);
  });

  test("a Monk ends Iron body from its condition chip", async (t) => {
    const ironBody = {
      id: "monk_iron_body_1", name: "Iron body", className: "Monk", origin: "Class", typeTags: ["Rest"],
      description: "Harden your body like steel.", exhausted: true,
    };
    const { page, pageErrors } = await sheetOf(
      t,
      hero("char_1730000000000_mnk1", "Tenzin Ashfall", {
        race: "Human", classLevels: levels({ Monk: 2 }), skills: [ironBody], ironBodyDefense: 5, activeConditions: ["Iron body"],
      }),
    );
    assert.equal(await defense(page), 5);
    assert.equal(await page.locator('button[title="Dismiss Iron body"]').count(), 2);
    await bothSizes(page, "monk-iron-body");
    await page.locator('button[title="Dismiss Iron body"]').first().click();
    await page.locator('button[title="Dismiss Iron body"]').first().waitFor({ state: "detached" });
    assert.equal(await defense(page), 0);
    const saved = await stored(page);
    assert.deepEqual([saved.activeConditions, saved.ironBodyDefense], [[], 0]);
    assert.deepEqual(pageErrors, []);
  });
});

describe("racial choices repaired on the sheet", () => {
  // The prompts answer in turn from `answers` (null cancels); alerts are accepted and kept.
  async function sheetAnswering(t, character, answers) {
    const queue = [...answers];
    const dialogs = [];
    const session = await open(t, {
      save: saveOf(character),
      beforeOpen: async (context, page) => {
        page.on("dialog", (dialog) => {
          dialogs.push(`${dialog.type()}: ${dialog.message().split("\n")[0]}`);
          if (dialog.type() !== "prompt") return dialog.accept().catch(() => {});
          const answer = queue.shift();
          return (answer === null || answer === undefined ? dialog.dismiss() : dialog.accept(answer)).catch(() => {});
        });
      },
    });
    await session.page.waitForSelector('[aria-label="Current hit points"]');
    return { ...session, dialogs, queue };
  }

  const WRONG = "alert: Please choose one of the listed damage types.";
  const cases = [
    {
      name: "a Draconian immune to Wood is asked again after a wrong answer until one is listed",
      character: hero("char_1730000000000_drc1", "Vask Emberscale", { race: "Draconian", draconianElement: "Wood" }),
      answers: ["wood", "9", "fire"],
      dialogs: ["prompt: Draconian: choose one permanent damage immunity", WRONG, "prompt: Draconian: choose one permanent damage immunity", WRONG,
        "prompt: Draconian: choose one permanent damage immunity"],
      stored: { draconianElement: "Fire", draconianImmunityEnabled: true },
      shown: "Immune to Fire (Draconian)",
    },
    {
      name: "a Dark elf vulnerable to one of her resistances picks another, a resistance refused",
      character: hero("char_1730000000000_dke1", "Sereth Nightbloom", {
        race: "Dark elf", darkElfResistances: ["Cold", "Fire"], darkElfVulnerability: "Fire",
      }),
      answers: ["Fire", "lightning"],
      dialogs: ["prompt: Dark elf — Evenfall blood: choose a different vulnerability", WRONG,
        "prompt: Dark elf — Evenfall blood: choose a different vulnerability"],
      stored: { darkElfResistances: ["Cold", "Fire"], darkElfVulnerability: "Lightning" },
      shown: "Vulnerable to Lightning (Dark elf)",
    },
  ];
  for (const c of cases) {
    test(c.name, async (t) => {
      const { page, pageErrors, dialogs, queue } = await sheetAnswering(t, c.character, c.answers);
      await page.locator("main").getByText(c.shown, { exact: true }).first().waitFor();
      assert.deepEqual(dialogs, c.dialogs);
      assert.deepEqual(queue, []);
      const saved = await stored(page);
      for (const [key, value] of Object.entries(c.stored)) assert.deepEqual(saved[key], value, key);
      assert.deepEqual(pageErrors, []);
    });
  }
});
