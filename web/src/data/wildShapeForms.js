// The beasts a Druid can become with Wild shape. `features` are the keys the rules read (a form
// with "defense" has Defense 3); `effects` are the form's rules as the active effects show them;
// `attack`, where the beast has one, is its natural attack as the attacks list shows it.
function form(id, name, features, effects, attack = null) {
  return Object.freeze({ id, name, features: Object.freeze(features), effects: Object.freeze(effects), attack: attack && Object.freeze(attack) });
}

export const WILD_SHAPE_FORMS = Object.freeze([
  form("bear", "Bear", ["defense", "strength"], [
    "Bear form: thick hide and fur (Defense 3)",
    "Bear form: STR +1",
    "Bear form: claws and bite are a melee attack with STR dealing Normal damage",
  ], { name: "Claws and bite", attribute: "STR" }),
  form("wolf", "Wolf", ["speed", "scent"], [
    "Wolf form: DEX +1",
    "Wolf form: you move 8 spaces and have advantage on tests to track by scent",
    "Wolf form: bite is a melee attack with DEX dealing Normal damage",
  ], { name: "Bite", attribute: "DEX" }),
  form("eagle", "Eagle", ["flying", "keen eyes"], [
    "Eagle form: you fly, moving 10 spaces through the air",
    "Eagle form: you see clearly up to a mile away",
    "Eagle form: talons are a melee attack with DEX dealing Normal damage",
  ], { name: "Talons", attribute: "DEX" }),
  form("cat", "Cat", ["stealth", "darkvision"], [
    "Cat form: you see in the dark as if you had Darkvision",
    "Cat form: advantage on tests to sneak, hide and climb",
    "Cat form: small enough to slip through a window or under a fence",
  ]),
  form("tortoise", "Tortoise", ["defense", "shell"], [
    "Tortoise form: a heavy shell (Defense 3)",
    "Tortoise form: you move only 3 spaces, and swim as well as you walk",
  ]),
  form("otter", "Otter", ["swimming"], [
    "Otter form: you swim 8 spaces and hold your breath for ten minutes",
    "Otter form: advantage on tests to escape a grip or bonds",
  ]),
]);
