// What was typed into an open dialog outlives a reload of the page in the same tab, and goes
// once it is saved or thrown away.
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { mountApp } from "../helpers/appPage.js";
import { classLevels, makeCharacter } from "../fixtures/characters.js";

const TYPED = "Born under a red moon";

const tinker = makeCharacter({
  id: "char_1_tinker",
  name: "Wren",
  classLevels: classLevels({ Tinker: 1 }),
  totalLevel: 1,
  skills: [{ id: "tinker_gadgeteer", name: "Gadgeteer", className: "Tinker", typeTags: ["Passive"], origin: "Class", exhausted: false }],
  gadgets: [],
  background: { hasBackground: true, method: "questions" },
});

const inDialog = (app, selector) => app.dialog()?.querySelector(selector) ?? null;
const navButton = (app, label) => app.button(label, app.root.querySelector("header"));

const dialogs = [
  {
    name: "the background questions",
    open: (app) => app.click(app.button("Background", app.root.querySelector("main header"))),
    field: (app) => inDialog(app, 'textarea[name="background-question-age"]'),
    discard: async (app) => {
      app.dom.window.confirm = () => true;
      await app.click(app.button("Cancel", app.dialog()));
    },
    save: (app) => app.click(app.button("Save Background", app.dialog())),
  },
  {
    name: "a gadget being built",
    open: (app) => app.click(app.button("Gadgets", app.root.querySelector("main header"))),
    start: (app) => app.click(app.button("Build new gadget", app.dialog())),
    field: (app) => inDialog(app, "input:not([type])"),
    discard: (app) => app.click(app.button("Back", app.dialog())),
    save: async (app) => {
      await app.click(inDialog(app, 'input[type="checkbox"]'));
      await app.click(app.button("Build gadget", app.dialog()));
    },
  },
  {
    name: "a treasure made by hand",
    open: async (app) => {
      await app.click(navButton(app, "Treasure Vault"));
      await app.click(app.button("Create Item"));
    },
    field: (app) => app.root.querySelector('[aria-label="Create Item by Hand"] input'),
    discard: (app) => app.click(app.button("Cancel", app.root.querySelector('[aria-label="Create Item by Hand"]'))),
    save: (app) => app.click(app.button("Add to Vault")),
  },
  {
    name: "a hand-made inventory item",
    open: (app) => app.click(navButton(app, "Shop & Gear")),
    start: (app) => app.click(app.button("Add a hand-made item", app.dialog())),
    field: (app) => inDialog(app, 'input[name="custom-name"]'),
    discard: (app) => app.click(app.button("Cancel", app.dialog().querySelector('[aria-label="Hand-made item"]'))),
    save: (app) => app.click(app.button("Add item", app.dialog())),
  },
];

const keptDrafts = (app) => Object.keys(app.sessionEntries()).filter((key) => key.startsWith("vaelmoor_draft_"));

describe("drafts of open dialogs", () => {
  for (const dialog of dialogs) {
    test(`${dialog.name}: typed text is there again after a reload, and gone once discarded`, async (t) => {
      let session;
      await t.test("before the reload", async (before) => {
        const app = await mountApp(before, { characters: [tinker] });
        await dialog.open(app);
        await dialog.start?.(app);
        await app.type(dialog.field(app), TYPED);
        session = app.sessionEntries();
      });
      const app = await mountApp(t, { characters: [tinker], session });
      await dialog.open(app);
      assert.equal(dialog.field(app)?.value, TYPED, "the draft came back");
      await dialog.discard(app);
      assert.deepEqual(keptDrafts(app), [], "a discarded draft is not kept");
      await dialog.open(app);
      await dialog.start?.(app);
      assert.equal(dialog.field(app).value, "", "the next opening starts afresh");
    });
  }

  for (const dialog of dialogs) {
    test(`${dialog.name}: saving lets the draft go`, async (t) => {
      const app = await mountApp(t, { characters: [tinker] });
      await dialog.open(app);
      await dialog.start?.(app);
      await app.type(dialog.field(app), TYPED);
      assert.equal(keptDrafts(app).length, 1);
      await dialog.save(app);
      assert.equal(dialog.field(app), null, "saved and closed");
      assert.deepEqual(keptDrafts(app), []);
    });
  }

  test("a kept draft that is not a draft is ignored", async (t) => {
    const session = {
      [`vaelmoor_draft_gadget_${tinker.id}`]: JSON.stringify({ name: 7, functionIds: "x" }),
      vaelmoor_draft_treasure_hand_made: "{not json",
    };
    const app = await mountApp(t, { characters: [tinker], session });
    await dialogs[1].open(app);
    assert.ok(app.button("Build new gadget", app.dialog()), "the workshop list, not a broken editor");
    await dialogs[2].open(app);
    assert.equal(dialogs[2].field(app).value, "");
  });
});
