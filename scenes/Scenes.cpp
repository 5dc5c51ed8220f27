// Scenes are assembled here.
