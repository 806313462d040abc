import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { settle } from "../support/modules.mjs";
import { HISTORY_KEY, mountRoot as mount } from "../helpers/rootApp.js";
import { seedCopy } from "../helpers/localLayout.js";
import { classLevels, makeCharacter } from "../fixtures/characters.js";
import { mountApp } from "../helpers/appPage.js";
import { seeded } from "../helpers/dice.js";

const stored = (id, name, extra = {}) =>
  makeCharacter({ id, name, race: "Elf", totalLevel: 2, classLevels: classLevels({ Rogue: 2 }), maxHp: undefined, focus: 1, ...extra });

const twoCharacters = (vault = []) => seedCopy({ characters: [stored("c1", "Aria"), stored("c2", "Bram")], activeId: "c2", vault });

async function deleteActive(app) {
  await app.click(app.root.querySelector("button[aria-haspopup=menu]"));
  await app.click(app.button("Delete current character"));
  await app.click(app.button("Yes, delete"));
}

describe("undo and redo in the application", () => {
  test("with no history both buttons are there, disabled, saying there is nothing to do", async (t) => {
    const app = await mount(t, { storage: twoCharacters() });
    assert.equal(app.undoButton().disabled, true);
    assert.equal(app.undoButton().title, "Nothing to undo");
    assert.equal(app.redoButton().title, "Nothing to redo");
  });

  test("undo of a delete brings the character back, selected, in the save file too; redo deletes again", async (t) => {
    const app = await mount(t, { storage: twoCharacters() });
    const before = app.roster();
    await deleteActive(app);
    assert.deepEqual(app.roster().map((c) => c.name), ["Aria"]);
    assert.equal(app.undoButton().title, "Undo: delete Bram");

    await app.click(app.undoButton());
    assert.equal(JSON.stringify(app.roster()), JSON.stringify(before));
    assert.match(app.shown(), /Bram/);
    assert.equal(app.copy().activeId, "c2");
    const save = await app.lastAppSave();
    assert.deepEqual(save.characters.map((c) => c.name), ["Aria", "Bram"]);
    assert.equal(save.activeCharacterId, "c2");
    assert.deepEqual(Object.keys(save), ["version", "characters", "treasureVault", "activeCharacterId", "savedAt", "folderId"]);
    assert.equal(app.redoButton().title, "Redo: delete Bram");

    await app.click(app.redoButton());
    assert.deepEqual(app.roster().map((c) => c.name), ["Aria"]);
    assert.match(app.shown(), /Aria/);
  });

  test("a delete is undone after a reload and after a restart over the same storage", async (t) => {
    const first = await mount(t, { storage: twoCharacters() });
    const before = first.roster();
    await deleteActive(first);
    const kept = first.snapshot();
    const second = await mount(t, { storage: kept });
    assert.equal(second.undoButton().title, "Undo: delete Bram");
    await second.click(second.undoButton());
    assert.equal(JSON.stringify(second.roster()), JSON.stringify(before));
    assert.match(second.shown(), /Bram/);
  });

  test("Long Rest and HP are named; Ctrl+Z and Ctrl+Shift+Z work outside text fields only", async (t) => {
    const app = await mount(t, { storage: seedCopy({ characters: [stored("c1", "Aria", { currentHp: 3 })] }), dialogs: {} });
    const start = app.roster();
    await app.click(app.root.querySelector('button[title="Lose 1 HP"]'));
    assert.equal(app.undoButton().title, "Undo: HP of Aria");
    await app.click(app.button("Long Rest (8h)"));
    assert.equal(app.undoButton().title, "Undo: Long Rest");
    const rested = app.roster();

    const field = app.dom.document.createElement("input");
    app.root.append(field);
    await app.key({ key: "z", ctrlKey: true }, field);
    assert.equal(JSON.stringify(app.roster()), JSON.stringify(rested), "a text field keeps its own undo");

    await app.key({ key: "z", ctrlKey: true });
    await app.key({ key: "Z", metaKey: true, shiftKey: false });
    assert.equal(JSON.stringify(app.roster()), JSON.stringify(start));
    assert.equal(app.undoButton().disabled, true);
    await app.key({ key: "Z", ctrlKey: true, shiftKey: true });
    await app.key({ key: "z", metaKey: true, shiftKey: true });
    assert.equal(JSON.stringify(app.roster()), JSON.stringify(rested));
  });

  test("create and import are named and undone", async (t) => {
    const lantern = { id: "v0", name: "Lantern of the Drowned Saint" };
    const app = await mount(t, { storage: twoCharacters([lantern]) });
    await app.click(app.root.querySelector("button[aria-haspopup=menu]"));
    await app.click(app.button("Generate Random Character (Lv 1)"));
    const created = app.roster()[0];
    assert.equal(app.undoButton().title, `Undo: create ${created.name}`);

    const input = app.root.querySelector("#vaelmoor-import-all");
    const backup = { characters: [stored("b1", "Dara"), stored("b2", "Edda")], treasureVault: [{ id: "v1", name: "Crown" }] };
    Object.defineProperty(input, "files", { value: [{ name: "b.json", text: async () => JSON.stringify(backup) }], configurable: true });
    // As in a browser: input, then change.
    input.dispatchEvent(new app.dom.window.Event("input", { bubbles: true }));
    input.dispatchEvent(new app.dom.window.Event("change", { bubbles: true }));
    for (let i = 0; i < 5; i += 1) await settle();
    // The random character may itself ask a racial question; only the import's report matters here.
    assert.deepEqual(app.asked.filter(([kind]) => kind === "alert"), [["alert", "2 character(s) and 1 Vault item(s) added without replacing existing data."]]);
    assert.equal(app.undoButton().title, "Undo: import of 2 characters");
    const vault = () => app.copy().vault.map((entry) => entry.name);
    assert.deepEqual(vault(), ["Lantern of the Drowned Saint", "Crown"]);
    await app.click(app.undoButton());
    assert.deepEqual(app.roster().map((c) => c.id), [created.id, "c1", "c2"]);
    assert.deepEqual(vault(), ["Lantern of the Drowned Saint"], "the import's treasures go with it");
    assert.deepEqual((await app.lastAppSave()).treasureVault.map((entry) => entry.name), ["Lantern of the Drowned Saint"]);
    await app.click(app.redoButton());
    assert.deepEqual(vault(), ["Lantern of the Drowned Saint", "Crown"]);
    assert.equal(app.roster().length, 5);
    await app.click(app.undoButton());
    await app.click(app.undoButton());
    assert.deepEqual(app.roster().map((c) => c.id), ["c1", "c2"]);
    assert.match(app.shown(), /Bram/, "the selection before the create");
  });

  test("an unreadable history of an earlier version is kept aside on the move; the roster loads as usual", async (t) => {
    const legacy = {
      vaelmoor_characters_v1: JSON.stringify([stored("c1", "Aria"), stored("c2", "Bram")]),
      vaelmoor_active_char_id: "c2",
      [HISTORY_KEY]: "{not json",
    };
    const app = await mount(t, { storage: legacy });
    t.mock.method(console, "warn", () => {});
    const all = app.snapshot();
    const rescued = Object.keys(all).filter((name) => name.startsWith("vaelmoor_history_v1_unreadable_"));
    assert.equal(rescued.length, 1);
    assert.equal(all[rescued[0]], "{not json");
    assert.equal(app.undoButton().title, "Nothing to undo");
    assert.match(app.shown(), /Bram/);
    await deleteActive(app);
    assert.equal(app.undoButton().title, "Undo: delete Bram");
    assert.equal(app.copy().history.undo.length, 1);
    assert.equal(app.snapshot()[HISTORY_KEY], undefined, "the earlier key is gone");
  });

  test("a level up is named and undone to the record before it", async (t) => {
    const aria = makeCharacter({ id: "c1", name: "Aria", totalLevel: 2, classLevels: classLevels({ Fighter: 2 }), maxHp: undefined });
    const app = await mountApp(t, { characters: [aria] });
    const before = JSON.stringify(app.storedRoster());
    await app.click(app.button("Level Up / Advancement"));
    await app.wait();
    app.dice.setRandomSource(seeded(8));
    await app.click(app.button("Auto Level Up (Random)"));
    app.dice.setRandomSource();
    assert.equal(app.storedRoster()[0].totalLevel, 3);
    const undoButton = app.button("Undo");
    assert.equal(undoButton.title, "Undo: level up Aria to level 3");
    await app.click(undoButton);
    assert.equal(JSON.stringify(app.storedRoster()), before);
  });
});
