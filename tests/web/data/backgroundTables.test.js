import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  BG_QUESTIONS,
  BG_TABLE_1_SOCIAL,
  BG_TABLE_4_LINK_PC,
  BG_TABLE_7_FLAW,
  BG_TABLE_8_DRAMATIC_CUES,
} from "../../../web/src/data/background.js";
import { BACKGROUND_TABLE_ROLLS, roll3d6 } from "../../../web/src/rules/character/background.js";

const keysOf = (table) => Object.keys(table).map(Number);

const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

describe("background data", () => {
  test("fourteen questions in order, each with a prompt", () => {
    assert.deepEqual(BG_QUESTIONS.map((q) => q.id), [
      "age", "birth", "beginnings", "family", "purpose", "strengthsWeaknesses", "principles", "anger",
      "appearance", "selfPerception", "relationsWithOthers", "secrets", "friendsAndLove", "sacrifice",
    ]);
    assert.equal(BG_QUESTIONS[5].title, "Strengths and weaknesses");
    assert.ok(BG_QUESTIONS.every((q) => q.prompt.endsWith("?")));
  });

  test("every table holds one distinct entry for each total of its dice", () => {
    for (const { field, table, dice } of BACKGROUND_TABLE_ROLLS) {
      const totals = dice === roll3d6 ? range(3, 18) : range(2, 12);
      assert.deepEqual(keysOf(table), totals, field);
      const entries = Object.values(table);
      assert.ok(entries.every((entry) => typeof entry === "string" && entry.trim().length > 0), field);
      assert.equal(new Set(entries).size, entries.length, field);
    }
    assert.equal(BG_TABLE_1_SOCIAL[2], "Former slave");
    assert.equal(BG_TABLE_4_LINK_PC[12], "Roll twice and apply both");
    assert.equal(BG_TABLE_8_DRAMATIC_CUES[7], "Someone has a very important assignment for you");
    assert.ok(Object.values(BG_TABLE_7_FLAW).every((flaw) => flaw.startsWith("You ")));
    assert.ok(Object.values(BG_TABLE_8_DRAMATIC_CUES).every((cue) => cue.startsWith("Someone ")));
  });
});
