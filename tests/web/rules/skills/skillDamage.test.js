import { test } from "node:test";
import assert from "node:assert/strict";
import { getSkillDamageTags, SKILL_DAMAGE_TAGS } from "../../../../web/src/rules/skills/skillDamage.js";

test("damage tags of a skill entry", async (t) => {
  const cases = [
    ["a fixed damage type is the only tag", { name: "Elemental bolt", damageType: "Fire" }, ["Fire"]],
    ["the table serves a row with several types", { name: "Dragon wave" }, ["Silver", "Silver/Acid", "Silver/Cold", "Silver/Chaos", "Silver/Fire", "Silver/Lightning"]],
    ["names are matched without case", { name: "MAGIC DART" }, ["True"]],
    ["a tag may carry a qualifier", { name: "Grave's touch" }, ["True (vs living)"]],
    ["an empty damage type falls back to the table", { name: "Firebolt", damageType: "" }, ["Fire"]],
    ["an unlisted skill has no tag", { name: "Sneak attack" }, []],
    ["object keys are not skill names", { name: "constructor" }, []],
    ["an entry without a name has no tag", { description: "nameless" }, []],
  ];
  for (const [title, skill, want] of cases) {
    await t.test(title, () => assert.deepEqual(getSkillDamageTags(skill), want));
  }
});

test("callers get their own copy of the tags", () => {
  getSkillDamageTags({ name: "Fireball" }).push("Cold");
  assert.deepEqual(getSkillDamageTags({ name: "Fireball" }), ["Fire"]);
  assert.throws(() => SKILL_DAMAGE_TAGS.fireball.push("Cold"), TypeError);
});

test("something that is not a skill entry is refused with a clear message", () => {
  for (const bad of [null, undefined, "Fireball"]) {
    assert.throws(() => getSkillDamageTags(bad), /expects a skill entry/);
  }
});

test("the table holds exactly the 45 damaging skills", () => {
  const names = [
    "banish undead", "cure wounds", "grave's touch", "holy weapon", "ice prison", "lightning",
    "safe haven", "smite", "swarm", "martial arts", "dragon wave", "elemental aura", "razor hat",
    "vibrating palm", "wind slash", "area functions", "acid functions", "cold functions",
    "fire functions", "lightning functions", "lumberjack functions", "mad-genius functions",
    "mine functions", "power functions", "shadowbolt", "blood funnel", "blood link", "blood tap",
    "firebolt", "masochism", "mortal coil", "poison cloud", "shadowfire blast", "shadowsting",
    "siphon blood", "wreath of the evenfall", "magic dart", "acid arrow", "dragon's breath",
    "drain life", "elemental bolt", "elemental volley", "fireball", "magic armor", "magic weapon",
  ];
  assert.equal(names.length, 45);
  assert.deepEqual(Object.keys(SKILL_DAMAGE_TAGS).sort(), [...names].sort());
  for (const name of names) {
    assert.ok(SKILL_DAMAGE_TAGS[name].length > 0, `${name} has at least one tag`);
  }
});
