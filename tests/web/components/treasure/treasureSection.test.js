import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { createDom, installDomGlobals, scriptDialogs } from "../../support/dom.mjs";
import { importFresh } from "../../support/modules.mjs";
import { createRecordedFetch } from "../../helpers/recordedFetch.js";
import { makeCharacter } from "../../fixtures/characters.js";
import { readCopy } from "../../helpers/localLayout.js";

const VAULT_KEY = "vaelmoor_treasure_vault_v1";

// Renders and effects run as microtasks; timers are mocked, so only microtasks are flushed.
async function flush() {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
}

const treasure = (id, extra = {}) => ({
  id, name: `Treasure ${id}`, itemType: "Worn", baseType: "Ring", coreName: "Band", prefixes: [], suffixes: [],
  effects: ["+1 WIS"], valueText: "", rollLog: [{ tableName: "Table D (Worn)", outcome: "Ring" }], timestamp: "2026-01-01T00:00:00.000Z", lore: "", ...extra,
});

// A stand-in for the treasure tables script: numbered treasures, the options it was asked with.
function standInTables() {
  const tables = { asked: [], TABLE_K_CLASSES: ["Cleric", "Wizard"], fail: null };
  tables.generateTreasureItem = (options) => {
    if (tables.fail) throw new Error(tables.fail);
    tables.asked.push(options);
    return treasure(`gen${tables.asked.length}`, { name: `Rolled Band ${tables.asked.length}` });
  };
  return tables;
}

const aria = makeCharacter({ id: "c1", name: "Aria", totalLevel: 3 });
const bram = makeCharacter({ id: "c2", name: "Bram", totalLevel: 1 });

async function setup(t, { vault = [], characters = [aria, bram], tables = standInTables(), dialogs = {} } = {}) {
  t.mock.timers.enable({ apis: ["setTimeout"] });
  const dom = createDom();
  const restore = installDomGlobals(dom.window);
  const savedFetch = globalThis.fetch;
  globalThis.fetch = createRecordedFetch();
  t.after(async () => {
    globalThis.fetch = savedFetch;
    restore();
    await dom.close();
  });
  const asked = scriptDialogs(dom.window, dialogs);
  dom.window.localStorage.setItem(VAULT_KEY, JSON.stringify(vault));
  if (tables) dom.window.VaelmoorTables = tables;
  const [react, { TreasureGeneratorSection }, storage, backups, store] = await importFresh(
    "react", "src/components/TreasureGeneratorSection.js", "src/persistence/storage.js", "src/persistence/backups.js",
    "src/persistence/store.js",
  );
  const transfers = [];
  // As the root does: the entry leaves the vault in the step that hands it over.
  const onTransferTreasure = (entry, id) => {
    transfers.push([entry.id, id]);
    store.commit({ vault: store.storeVault().filter((kept) => kept.id !== entry.id), change: "treasure" });
  };
  react.__mount(dom.root, react.createElement(TreasureGeneratorSection, { characters, activeCharacterId: "c1", onTransferTreasure }));
  await flush();
  const root = dom.root;
  const button = (text) => [...root.querySelectorAll("button")].find((b) => b.textContent.trim() === text);
  const click = async (element) => {
    assert.ok(element, "the element to click exists");
    element.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
    await flush();
  };
  const type = async (element, value) => {
    element.value = value;
    element.dispatchEvent(new dom.window.Event("input", { bubbles: true }));
    await flush();
  };
  const tick = async (ms) => {
    t.mock.timers.tick(ms);
    await flush();
  };
  // The vault as local storage holds it once the saves waiting for the next frame are written.
  const storedVault = () => {
    storage.flushPendingSaves();
    return readCopy(dom.window.localStorage)?.vault ?? null;
  };
  const stored = () => storedVault().map((entry) => entry.id);
  const toast = () => root.querySelector("[role=status]").textContent;
  const title = () => root.querySelector(".treasure-title")?.textContent ?? null;
  const renameField = () => root.querySelector('[aria-label="Rename treasure"]');
  return { dom, root, tables, asked, transfers, storage, backups, storedVault, button, click, type, tick, stored, toast, title, renameField };
}

describe("treasure section: rolling", () => {
  test("a roll waits 150 ms, ignores clicks meanwhile, and puts the treasure in front of the vault as it is then", async (t) => {
    const page = await setup(t, { vault: [treasure("old")] });
    await page.type(page.root.querySelectorAll("select")[0], "Worn");
    await page.click(page.button("🎲 Roll Treasure"));
    assert.equal(page.button("🎲 Rolling…").disabled, true);
    await page.click(page.button("🎲 Rolling…"));
    // An import lands while the dice roll.
    page.storage.saveTreasureVault([...page.storage.loadTreasureVault(), treasure("imported")]);
    page.backups.announceVaultChanged();
    await page.tick(149);
    assert.deepEqual(page.tables.asked, []);
    await page.tick(1);
    assert.deepEqual(page.tables.asked, [{ includeTableLStyle: true, includeRituals: false, forcedType: "Worn" }]);
    assert.deepEqual(page.stored(), ["gen1", "old", "imported"]);
    assert.equal(page.title(), "Rolled Band 1");
    assert.equal(page.renameField().value, "Rolled Band 1");
    assert.equal(page.toast(), "Treasure generated");
    assert.ok(page.button("🎲 Roll Treasure"), "the button is back");
    assert.match(page.root.querySelector("[data-vault-count]").textContent, /^3 stored$/);
  });

  const failures = [
    ["no tables script", null, "Treasure tables are unavailable.", 0],
    ["the generator throws", Object.assign(standInTables(), { fail: "Table F has no row 99" }), "Generation error: Table F has no row 99", 150],
  ];
  for (const [label, tables, message, wait] of failures) {
    test(`${label}: a toast says so and the vault is unchanged`, async (t) => {
      const page = await setup(t, { vault: [treasure("old")], tables });
      await page.click(page.button("🎲 Roll Treasure"));
      await page.tick(wait);
      assert.equal(page.toast(), message);
      assert.deepEqual(page.stored(), ["old"]);
      assert.ok(page.button("🎲 Roll Treasure"));
    });
  }
});

describe("treasure section: toasts", () => {
  test("each toast shows for its own full 1800 ms, also when another one follows quickly", async (t) => {
    const page = await setup(t, { vault: [treasure("a")] });
    await page.type(page.renameField(), "Ring of Dawn");
    await page.click(page.button("Rename"));
    assert.equal(page.toast(), "Item renamed");
    await page.tick(1000);
    await page.click(page.button("🎲 Roll Treasure"));
    await page.tick(150);
    assert.equal(page.toast(), "Treasure generated");
    await page.tick(650); // the first toast's 1800 ms are up
    assert.equal(page.toast(), "Treasure generated");
    await page.tick(1149);
    assert.equal(page.toast(), "Treasure generated");
    await page.tick(1);
    assert.equal(page.toast(), "");
  });
});

describe("treasure section: copying", () => {
  // The clipboard answers a moment later, as a browser's does; a refusal falls back to the copy command.
  const cases = [
    ["the clipboard takes it", "accept", true, "Copied"],
    ["the clipboard and the copy command refuse", "refuse", false, "Copy failed"],
    ["the clipboard refuses, the copy command takes it", "refuse", true, "Copied"],
  ];
  for (const [label, answer, command, message] of cases) {
    for (const earlier of [false, true]) {
      test(`${label}${earlier ? ", while another toast still shows" : ""}: the toast says "${message}"`, async (t) => {
        const page = await setup(t, { vault: [treasure("a", { lore: "Found in a well." })] });
        const written = [];
        Object.defineProperty(page.dom.window.navigator, "clipboard", {
          configurable: true,
          value: { writeText: (text) => new Promise((resolve, reject) => setTimeout(() => (answer === "accept" ? (written.push(text), resolve()) : reject(new Error("not allowed"))), 5)) },
        });
        page.dom.document.execCommand = () => command;
        if (earlier) {
          await page.click(page.button("🎲 Roll Treasure"));
          await page.tick(150);
          assert.equal(page.toast(), "Treasure generated");
        }
        await page.click(page.button("Copy Markdown"));
        await page.tick(5);
        assert.equal(page.toast(), message);
        if (answer === "accept") assert.match(written[0], /^### (Treasure a|Rolled Band 1)\n\*Type:\* Worn \(Ring\)/);
        await page.tick(1800);
        assert.equal(page.toast(), "");
      });
    }
  }
});

describe("treasure section: keeping and handing out", () => {
  test("rename sets the shown name and keeps the generated one; blanks keep it; Escape puts the title back", async (t) => {
    const page = await setup(t, { vault: [treasure("a")] });
    await page.type(page.renameField(), "  Ring of Dawn ");
    await page.click(page.button("Rename"));
    assert.equal(page.title(), "Ring of Dawn");
    const [entry] = page.storedVault();
    assert.equal(entry.customName, "Ring of Dawn");
    assert.equal(entry.name, "Treasure a");

    await page.type(page.renameField(), "   ");
    await page.click(page.button("Rename"));
    assert.equal(page.title(), "Ring of Dawn");
    assert.equal(page.toast(), "Enter an item name.");

    await page.type(page.renameField(), "Half typed");
    page.renameField().dispatchEvent(new page.dom.window.KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    await page.tick(0);
    assert.equal(page.renameField().value, "Ring of Dawn");
  });

  test("moving hands the entry to the chosen character and takes it out of the vault", async (t) => {
    const page = await setup(t, { vault: [treasure("a"), treasure("b")] });
    await page.type(page.root.querySelector(".treasure-current select"), "c2");
    await page.click(page.button("Move to Character"));
    assert.deepEqual(page.transfers, [["a", "c2"]]);
    assert.deepEqual(page.stored(), ["b"]);
    assert.equal(page.title(), "Treasure b");
    assert.equal(page.toast(), "Moved to Bram's inventory");
    const options = [...page.root.querySelectorAll(".treasure-current select option")].map((o) => o.textContent);
    assert.deepEqual(options, ["Aria · Lv 3", "Bram · Lv 1"]);
  });

  test("with the chosen character gone from the roster nothing moves and the player is told", async (t) => {
    const page = await setup(t, { vault: [treasure("a")], characters: [bram] });
    await page.click(page.button("Move to Character"));
    assert.deepEqual(page.transfers, []);
    assert.deepEqual(page.stored(), ["a"]);
    assert.equal(page.toast(), "Choose a character to receive the treasure.");
  });

  test("deleting asks first; deleting the last one shows the empty vault", async (t) => {
    const page = await setup(t, { vault: [treasure("a")], dialogs: { confirm: [false, true] } });
    await page.click(page.button("Delete from Vault"));
    assert.deepEqual(page.stored(), ["a"]);
    await page.click(page.button("Delete from Vault"));
    assert.deepEqual(page.asked.map(([, message]) => message), ['Delete "Treasure a" from the Vault?', 'Delete "Treasure a" from the Vault?']);
    assert.deepEqual(page.stored(), []);
    assert.equal(page.toast(), "Item deleted");
    assert.match(page.root.textContent, /The vault awaits/);
    assert.match(page.root.textContent, /No treasure stored yet\./);
    assert.equal(page.renameField(), null);
    assert.equal(page.button("Clear Vault"), undefined);
  });

  test("clear empties the vault only on consent", async (t) => {
    const page = await setup(t, { vault: [treasure("a"), treasure("b")], dialogs: { confirm: [false, true] } });
    await page.click(page.button("Clear Vault"));
    assert.deepEqual(page.stored(), ["a", "b"]);
    await page.click(page.button("Clear Vault"));
    assert.deepEqual(page.asked.at(-1), ["confirm", "Clear the entire Treasure Vault?"]);
    assert.deepEqual(page.stored(), []);
  });

  test("a vault change elsewhere shows at once and the active entry stays selected while it exists", async (t) => {
    const page = await setup(t, { vault: [treasure("a"), treasure("b")] });
    await page.click(page.root.querySelector('[data-vault-entry="b"]'));
    assert.equal(page.title(), "Treasure b");
    page.storage.saveTreasureVault([treasure("shop"), ...page.storage.loadTreasureVault()]);
    page.backups.announceVaultChanged();
    await page.tick(0);
    assert.equal(page.title(), "Treasure b");
    assert.equal(page.root.querySelectorAll("[data-vault-entry]").length, 3);
    page.storage.saveTreasureVault([treasure("shop")]);
    page.backups.announceVaultChanged();
    await page.tick(0);
    assert.equal(page.title(), "Treasure shop");
  });
});

describe("treasure section: dice sound", () => {
  test("the switch stores itself; turning the sound on plays it once, a roll plays it unless muted", async (t) => {
    const played = [];
    const savedAudio = globalThis.Audio;
    globalThis.Audio = class {
      play() {
        played.push(Date.now());
        return Promise.resolve();
      }
      pause() {}
    };
    t.after(() => {
      globalThis.Audio = savedAudio;
    });
    const page = await setup(t);
    await page.click(page.button("🔊 Dice sound on"));
    assert.equal(page.dom.window.localStorage.getItem("vaelmoor_sound_muted"), "1");
    await page.click(page.button("🎲 Roll Treasure"));
    assert.equal(played.length, 0, "muted rolls are silent");
    await page.tick(150);
    await page.click(page.button("🔇 Dice sound off"));
    assert.equal(page.dom.window.localStorage.getItem("vaelmoor_sound_muted"), "0");
    assert.equal(played.length, 1, "turning it on plays it once");
    await page.click(page.button("🎲 Roll Treasure"));
    assert.equal(played.length, 2);
  });
});

describe("treasure section: made by hand", () => {
  async function openForm(page) {
    await page.click(page.button("＋ Create Item"));
    const form = page.root.querySelector('[aria-label="Create Item by Hand"]');
    assert.ok(form, "the form is open");
    const field = (label) =>
      [...form.querySelectorAll("label")].find((l) => l.firstChild.textContent === label).querySelector("input, select, textarea");
    return { form, field };
  }

  test("a hand-made item goes in front with its lines; without a name the form stays open with what was typed", async (t) => {
    const page = await setup(t, { vault: [treasure("a")] });
    const { form, field } = await openForm(page);
    await page.type(field("Magical Properties"), "Glows near the undead\n\n  +1 WIS ");
    await page.click(page.button("Add to Vault"));
    assert.equal(page.toast(), "Enter an item name.");
    assert.ok(page.root.querySelector('[aria-label="Create Item by Hand"]'), "still open");
    assert.equal(field("Magical Properties").value, "Glows near the undead\n\n  +1 WIS ");

    await page.type(field("Name"), " Moonlit Compass ");
    await page.type(field("Coin Value"), "0");
    form.dispatchEvent(new page.dom.window.Event("submit", { bubbles: true, cancelable: true }));
    await page.tick(0);
    assert.equal(page.root.querySelector('[aria-label="Create Item by Hand"]'), null);
    assert.equal(page.toast(), "Custom treasure added");
    const [made, old] = page.storedVault();
    assert.equal(old.id, "a");
    assert.match(made.id, /^manual_\d+_[0-9a-z]{5}$/);
    assert.deepEqual(
      { name: made.name, customName: made.customName, itemType: made.itemType, baseType: made.baseType, valueText: made.valueText, effects: made.effects, manual: made.manual },
      { name: "Moonlit Compass", customName: "Moonlit Compass", itemType: "Wondrous", baseType: "Wondrous", valueText: "", effects: ["Glows near the undead", "+1 WIS"], manual: true },
    );
    assert.equal(page.title(), "Moonlit Compass");
    const facts = [...page.root.querySelectorAll(".treasure-fact dt")].map((dt) => dt.textContent);
    assert.deepEqual(facts, ["Type", "Base Object"], "no Coin Value fact for 0 coins");
  });

  for (const [typed, valueText] of [["-3", ""], ["2.5", "2.5 coins"], ["ten", ""], ["40", "40 coins"]]) {
    test(`a coin value of "${typed}" is taken without the browser's own check: value text "${valueText}"`, async (t) => {
      const page = await setup(t, { vault: [] });
      const { form, field } = await openForm(page);
      await page.type(field("Name"), "Moonlit Compass");
      await page.type(field("Coin Value"), typed);
      assert.equal(field("Coin Value").value, typed, "the field holds what was typed");
      assert.equal(form.checkValidity(), true, "nothing for the browser to refuse");
      assert.equal(form.noValidate, true);
      await page.click(page.button("Add to Vault"));
      assert.equal(page.toast(), "Custom treasure added");
      assert.equal(page.storedVault()[0].valueText, valueText);
    });
  }

  test("Cancel and Escape close the form, add nothing and give the focus back; the next opening starts empty", async (t) => {
    const page = await setup(t, { vault: [] });
    page.button("＋ Create Item").focus();
    const { field } = await openForm(page);
    assert.equal(page.dom.document.activeElement, field("Name"), "the name field takes the focus");
    await page.type(field("Name"), "Sword");
    await page.click(page.button("Cancel"));
    assert.equal(page.root.querySelector('[aria-label="Create Item by Hand"]'), null);
    assert.equal(page.dom.document.activeElement, page.button("＋ Create Item"));
    assert.deepEqual(page.stored(), []);

    const again = await openForm(page);
    assert.equal(again.field("Name").value, "");
    page.dom.document.activeElement.dispatchEvent(new page.dom.window.KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    await page.tick(0);
    assert.equal(page.root.querySelector('[aria-label="Create Item by Hand"]'), null);
    assert.equal(page.dom.document.activeElement, page.button("＋ Create Item"));
  });

  test("Enter moves on to the next field instead of sending; Shift+Enter in a text area is left to the field", async (t) => {
    const page = await setup(t, { vault: [] });
    const { field } = await openForm(page);
    const enter = (target, shiftKey = false) => {
      const event = new page.dom.window.KeyboardEvent("keydown", { key: "Enter", shiftKey, bubbles: true, cancelable: true });
      target.dispatchEvent(event);
      return event.defaultPrevented;
    };
    await page.type(field("Name"), "Sword");
    assert.equal(enter(field("Name")), true);
    assert.equal(page.dom.document.activeElement, field("Type"));
    field("Magical Properties").focus();
    assert.equal(enter(field("Magical Properties"), true), false, "Shift+Enter types a new line");
    assert.equal(enter(field("Magical Properties")), true);
    assert.equal(page.dom.document.activeElement, field("Negative Effects"));
    await page.tick(0);
    assert.deepEqual(page.stored(), [], "nothing was sent");
  });
});

describe("treasure view in the application", () => {
  test("a treasure moved to a character lands in its inventory with its notes; one Undo puts it back in the vault", async (t) => {
    const { mountRoot, CHARACTERS_KEY } = await import("../../helpers/rootApp.js");
    const app = await mountRoot(t, {
      storage: {
        [CHARACTERS_KEY]: JSON.stringify([aria, bram]),
        [VAULT_KEY]: JSON.stringify([treasure("a", { customName: "Ring of Dawn" })]),
      },
    });
    await app.click(app.button("Treasure Vault"));
    assert.match(app.root.querySelector(".treasure-title").textContent, /Ring of Dawn/);
    await app.click(app.button("Move to Character"));
    const ring = app.roster().find((c) => c.id === "c1").inventory.find((item) => item.name === "Ring of Dawn");
    assert.equal(ring.notes, "Worn · Ring\n+1 WIS");
    assert.equal(ring.sourceTreasureId, "a");
    assert.deepEqual(app.copy().vault, []);
    assert.deepEqual((await app.lastAppSave()).treasureVault, []);

    await app.click(app.undoButton());
    assert.equal(app.roster().find((c) => c.id === "c1").inventory.some((item) => item.name === "Ring of Dawn"), false);
    assert.deepEqual(app.copy().vault.map((entry) => entry.id), ["a"]);
    assert.match(app.root.querySelector(".treasure-title").textContent, /Ring of Dawn/, "the open section shows it again");
  });
});
