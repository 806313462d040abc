import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useCompanion } from "./support/fixture.mjs";
import { APP_ENTRY } from "./support/host.mjs";

const open = useCompanion();

const KEYS = {
  characters: "vaelmoor_characters_v1",
  active: "vaelmoor_active_char_id",
  vault: "vaelmoor_treasure_vault_v1",
};

// What local storage held before the page loaded, as if from an earlier session.
const EARLIER = {
  [KEYS.characters]: JSON.stringify([{ id: "char_1700000000000_old1", name: "Earlier Hero" }]),
  [KEYS.active]: "char_1700000000000_old1",
  [KEYS.vault]: JSON.stringify([{ id: "vault_old", name: "Earlier Trinket" }]),
};

const aria = { id: "char_1730000000000_a1b2", name: "Aria Thornwood", level: 3 };
const bram = { id: "char_1730000000001_c3d4", name: "Bram Ironhide", level: 1 };
const lantern = { id: "vault_1730000000002_e5f6", name: "Lantern of the Drowned Saint" };

const cases = [
  {
    name: "object form: characters, active id and vault all come from the file",
    save: { version: 2, characters: [aria, bram], activeCharacterId: bram.id, treasureVault: [lantern], savedAt: "2026-01-01T00:00:00.000Z" },
    storage: { [KEYS.characters]: JSON.stringify([aria, bram]), [KEYS.active]: bram.id, [KEYS.vault]: JSON.stringify([lantern]) },
    global: { version: 2, characters: [aria, bram], activeCharacterId: bram.id, treasureVault: [lantern], savedAt: "2026-01-01T00:00:00.000Z" },
  },
  {
    name: "bare-array form: only the characters are taken",
    save: [aria],
    storage: { ...EARLIER, [KEYS.characters]: JSON.stringify([aria]) },
    global: { characters: [aria] },
  },
  {
    name: "empty characters with a vault: stored characters stay, the vault is emptied",
    save: { version: 2, characters: [], activeCharacterId: "", treasureVault: [] },
    storage: { ...EARLIER, [KEYS.vault]: "[]" },
    global: { version: 2, characters: [], activeCharacterId: "", treasureVault: [] },
  },
  {
    name: "no save file: local storage is kept",
    save: undefined,
    storage: EARLIER,
    global: undefined,
  },
  {
    name: "a corrupt save file is reported and changes nothing",
    save: '{"version": 2, "characters": [',
    storage: EARLIER,
    global: undefined,
    warning: true,
  },
];

// Seeds local storage before the page scripts, and snapshots it before the application module
// runs (the real module is loaded right after), so later writes by the app cannot blur the result.
function seedAndSnapshot(context, page) {
  return Promise.all([
    context.addInitScript((earlier) => {
      for (const [key, value] of Object.entries(earlier)) localStorage.setItem(key, value);
    }, EARLIER),
    page.route(
      (url) => url.pathname === APP_ENTRY && url.search === "?v=2990",
      (route) =>
        route.fulfill({
          contentType: "text/javascript",
          body: `window.__storageAtBoot = Object.fromEntries(${JSON.stringify(Object.values(KEYS))}
            .filter((key) => localStorage.getItem(key) !== null).map((key) => [key, localStorage.getItem(key)]));
          window.__saveAtBoot = window.__VAELMOOR_APP_SAVE__ === undefined ? "absent" : JSON.stringify(window.__VAELMOOR_APP_SAVE__);
          await import("${APP_ENTRY}");`,
        }),
    ),
  ]);
}

describe("portable save preload", () => {
  for (const { name, save, storage, global, warning } of cases) {
    test(name, async (t) => {
      const { page, consoleMessages } = await open(t, { save, beforeOpen: seedAndSnapshot });
      await page.waitForFunction(() => window.__storageAtBoot !== undefined);
      assert.deepEqual(await page.evaluate(() => window.__storageAtBoot), storage);
      const seen = await page.evaluate(() => window.__saveAtBoot);
      assert.deepEqual(seen === "absent" ? undefined : JSON.parse(seen), global);
      const warned = consoleMessages.some((m) => m.type === "warning" && m.text.startsWith("Portable save file could not be loaded"));
      assert.equal(warned, Boolean(warning));
    });
  }
});
