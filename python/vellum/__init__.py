"""VellumServer for Python: ``vellum.automation`` drives automation servers."""
