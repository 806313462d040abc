// The item lore read as a game master reads it aloud: its sentences must agree with each other
// and with the object they describe. Checked over the shared seeded sample, which meets every
// type, condition, origin and age many times.
import { test, describe } from "node:test";
import assert from "node:assert/strict";

import { sampleItems } from "../helpers/treasureTables.js";

const SAMPLE = sampleItems().map((s) => s.item).filter((item) => item.itemType !== "Ritual");
const story = (item) => item.lore.split("\n\n")[0];
const sentences = (text) => text.split(/(?<=[.!?])\s+/);

// Things a potion, an ointment or a bottled cloud is not: smithed, oiled, mended in metal.
const VESSEL_WORDS = /bottle|nectar|powder|oil\b|ale\b|perfume|ink\b|elixir|ointment|essence/i;
const isVessel = (item) =>
  item.itemType === "Consumable" || (item.itemType === "Wondrous" && VESSEL_WORDS.test(item.effects[0].split(":")[1] ?? ""));

// Pairs of claims that cannot both be true of one object.
const CONTRADICTIONS = [
  ["unused yet worn", /hardly been used|fresh from the workshop|barely broken in|paper tag is still tied|sheen of workshop oil/,
    /rubbed it down|battered and scarred|Little of its first finish|through a war|rough handling|plenty of use|worn from honest service|scuffed and dulled|carried a long way|Several owners|softened by the grip|edges have been rounded|worn its decorations smooth/],
  ["flawless yet marked", /flawless|Not a single (?:mark|scratch)|without a mark|resist every scratch|finds no fault|bears no wear|polish is still bright|gleams as if/,
    /scratched a name|light scratches|fingerprint of soot|repaired a small crack|old repair|cracks run|half worn away|almost worn away|rounded by the touch|softened by the grip|scratched tallies|repairs made by a later|few small scratches|Hard use|battered|scuffed|honest marks of use/],
  ["new yet long forgotten", /season old|this very year|fresh from the workshop|barely broken in|so new/,
    /years on a forgotten shelf|waited a long time untouched|not been held by anyone in a long time|Years of rough handling|long service|lain forgotten|no one has cleaned it in years|sealed chest or a quiet tomb/],
  ["clean yet filthy", /polish is still bright|clean and oiled|gleams|sheen of workshop oil|Not a single scratch/,
    /caked in grime|Mud and soot|filthy place|Dirt fills|thick layer of dust|Cobwebs|dust rises/],
];

describe("item lore", () => {
  test("a pair of gloves, bracers, sandals, shoes or boots is never 'this' one of them", () => {
    const singular = /\bthis (?:(?!pair\b)[\w-]+ ){0,3}(?:gloves|bracers|sandals|shoes|boots)\b/i;
    const plurals = SAMPLE.filter((item) => /(?:gloves|bracers|sandals|shoes|boots)\b/i.test(`${item.baseType} ${item.effects[0]}`));
    assert.ok(plurals.length > 100);
    for (const item of plurals) assert.doesNotMatch(item.lore, singular);
  });

  test("age, wear and cleanliness never contradict each other", () => {
    for (const [name, first, second] of CONTRADICTIONS) {
      const found = SAMPLE.find((item) => first.test(story(item)) && second.test(story(item)));
      assert.equal(found, undefined, `${name}: ${found && story(found)}`);
    }
  });

  test("potions, ointments and other vessels are not smithed, oiled or mended in metal", () => {
    const vessels = SAMPLE.filter(isVessel);
    assert.ok(vessels.length > 1000);
    const metalwork = /clean and oiled|different metal|\w*smith\b|\bforges?\b|hammered|tool marks|bowyer/i;
    const found = vessels.find((item) => metalwork.test(story(item)));
    assert.equal(found, undefined, found && story(found));
  });

  test("no place is named twice in one sentence", () => {
    for (const item of SAMPLE) {
      for (const sentence of sentences(item.lore)) {
        const names = (sentence.slice(1).match(/\b[A-Z][a-z']+/g) ?? []).filter((word) => !["Adventure", "Hook", "Quest"].includes(word));
        const twice = names.find((name, i) => names.indexOf(name) !== i);
        assert.equal(twice, undefined, `${twice} twice in: ${sentence}`);
      }
    }
  });

  test("the ring of the ready hand calls a weapon, not only a blade, to the hand", () => {
    const ring = SAMPLE.find((item) => /^Wondrous effect: Ring of the ready hand/.test(item.effects[0] ?? ""));
    assert.ok(ring);
    assert.match(ring.effects[0], /one attuned weapon or small item/);
  });
});
